#pragma once
// The pictures of the design pickers, drawn at run time from the program's own design geometry, so a
// thumbnail can never disagree with the layout it stands for.
#include <QImage>
#include <QRectF>
#include <QSize>
#include <cstdint>
#include <vector>

// Where a page's parts lie in a thumbnail of the given size: the layout of a notebook ten times as large,
// scaled to a tenth.
struct TThumbnailLayout {
    QRectF title;
    std::vector<QRectF> fields;       // in the order the design places them
    std::vector<QRectF> descriptions; // the shown description lines
};
TThumbnailLayout pageThumbnailLayout(uint8_t pageDesign, QSizeF size);

enum class TThumbnailLook { NORMAL, HOVER, PRESSED };

// The colours the thumbnails paint their parts with.
QColor thumbnailFieldColour(TThumbnailLook look);
QColor thumbnailTitleColour();

QImage pageThumbnail(uint8_t pageDesign, QSize size, TThumbnailLook look);
// The pages of a category design side by side, each as its page thumbnail.
QImage categoryThumbnail(uint8_t categoryDesign, QSize size, TThumbnailLook look);
// Where page k (0-based) of a category thumbnail of that size lies.
QRectF categoryThumbnailPage(uint8_t categoryDesign, QSize size, int page);
