#pragma once
// Whether a plugin slot's path can be started at all, and the little picture that stands for it.
#include <QPixmap>
#include <QString>

class QAction;
class QLabel;

bool fileExistsQuiet(const QString& path);      // false for an empty or blank path
bool directoryExistsQuiet(const QString& path); // false for an empty or blank path

// An existing file or folder, or a web, news, network or mail address.
bool isLinkOrPath(const QString& text);

enum TPluginIconKind : uint8_t { PLUGINICON_NONE, PLUGINICON_ASSOCIATED, PLUGINICON_WEB, PLUGINICON_MAIL };
// Which picture setPluginIcon gives the text.
TPluginIconKind pluginIconKind(const QString& text);

// The icon of the file or folder itself or of what opens it; a ".desktop" file shows the icon it names.
// A blank 16 x 16 picture when there is none.
QPixmap associatedIconImage(const QString& path);

// Decorates a menu item (program) or an image (library) with the associated icon, the web picture or the
// mail picture; leaves it unchanged when none applies. Never raises.
void setPluginIcon(const QString& text, QAction* target, const QPixmap& webPicture, const QPixmap& mailPicture);
void setPluginIcon(const QString& text, QLabel* target, const QPixmap& webPicture, const QPixmap& mailPicture);

// The pictures of web and mail targets (16 x 16), drawn at run time.
QPixmap webPicture();
QPixmap mailPicture();
