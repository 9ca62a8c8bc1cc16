#pragma once
// The pictures Corvellum ships, drawn here so that every one of them can be made again from source:
// the skin sets and the small pictures built into the program.
#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

// The colours one skin is drawn in.
struct TSkinPalette {
    QString name;     // the skin folder's name
    QColor frameDark; // frame edges and title strip
    QColor frameLight;
    QColor page; // page and panel backgrounds
    QColor pageAccent;
    QColor button;     // the normal category button
    QColor saveButton; // the save indicator's look
    QColor glyph;      // symbols on the small window buttons
};

// One file of a skin or of the built-in pictures: its name and picture; the format follows the suffix.
struct TArtworkFile {
    QString name;
    QImage picture;
};

// The colour outside the rounded shapes of a picture strip; a reader cuts it away.
inline const QColor KEY_COLOUR(255, 0, 255);

const std::vector<TSkinPalette>& shippedSkins();
std::vector<TArtworkFile> skinFiles(const TSkinPalette& palette);
// The appointment panel's icons (30 x 30) and buttons (24 x 24), as PNG with transparency.
std::vector<TArtworkFile> appointmentFiles();
// The alarm popup's frame (400 x 210), backgrounds (392 x 165) and its OK button's three looks (66 x 23),
// as PNG.
std::vector<TArtworkFile> alarmFiles();
// Tool-bar pictures (32 x 32 PNG): the save button, normal and while saving.
std::vector<TArtworkFile> toolBarFiles();
// The tool buttons' tiles: one sheet per size ("ToolBarSigns16.png", ...), as shared/ToolBarSigns.h lists them.
std::vector<TArtworkFile> toolBarSignFiles();
