/*
 * Draws the design pickers' thumbnails from the same geometry the program uses to lay out notebook
 * pages. pageThumbnailLayout scales a thumbnail size up by ten and asks computeGrid and
 * fixedPageDesignLayout for that larger page's layout. It then scales the rectangles back down.
 * paintPage paints such a layout in the look's colours, and pageThumbnail and categoryThumbnail
 * place one page, or a row of a category's pages, into an image. categoryThumbnailPage gives each
 * page the same slot that categoryThumbnail paints it in.
 */
#include "library/DesignThumbnails.h"

#include "shared/DesignGeometry.h"
#include "shared/PageDesigns.h"
#include "shared/ZoomHelper.h"

#include <QPainter>

namespace {

constexpr double kScale = 0.1;   // the thumbnail is a tenth of the notebook it is computed for
constexpr double kPageGap = 4.0; // between the pages of a category thumbnail

// Maps a rectangle of the full-size layout into thumbnail coordinates: left 250 and width 1200
// become 25.0 and 120.0.
QRectF scaled(const TBounds& b)
{
    return QRectF(b.left * kScale, b.top * kScale, b.width * kScale, b.height * kScale);
}

QColor backgroundColour(TThumbnailLook look)
{
    switch (look) {
    case TThumbnailLook::HOVER: return QColor(255, 246, 214);
    case TThumbnailLook::PRESSED: return QColor(255, 226, 160);
    case TThumbnailLook::NORMAL: break;
    }
    // NORMAL, and any value outside the enum, ends up here.
    return QColor(250, 250, 246);
}

// The painter is moved to the area's corner so that the layout, which is computed from the area's
// size alone, can be drawn at 0,0. save and restore keep that shift from reaching the next page.
void paintPage(QPainter& painter, uint8_t pageDesign, const QRectF& area, TThumbnailLook look)
{
    painter.save();
    painter.translate(area.topLeft());
    painter.fillRect(QRectF(QPointF(0, 0), area.size()), backgroundColour(look));
    const TThumbnailLayout layout = pageThumbnailLayout(pageDesign, area.size());
    painter.fillRect(layout.title, thumbnailTitleColour());
    for (const QRectF& line : layout.descriptions)
        painter.fillRect(line, QColor(200, 200, 200));
    for (const QRectF& field : layout.fields)
        painter.fillRect(field, thumbnailFieldColour(look));
    painter.setPen(look == TThumbnailLook::PRESSED ? QColor(200, 110, 0) : QColor(150, 150, 150));
    painter.drawRect(QRectF(0, 0, area.width() - 1, area.height() - 1));
    painter.restore();
}

} // namespace

TThumbnailLayout pageThumbnailLayout(uint8_t pageDesign, QSizeF size)
{
    // The grid is computed for a page ten times the thumbnail, so a 60×80 thumbnail asks for a
    // 600×800 layout. The int32_t casts drop any fraction.
    const TLayoutGrid grid = computeGrid(int32_t(size.width() / kScale), int32_t(size.height() / kScale));
    const TPageDesignLayout design = fixedPageDesignLayout(grid, pageDesign);
    TThumbnailLayout layout;
    layout.title = scaled(design.title);
    // A hidden field leaves no rectangle, and a description is taken only for a visible field, so
    // there can be fewer descriptions than fields.
    for (const TFieldPlacement& placement : design.fields) {
        if (!placement.fieldVisible)
            continue;
        layout.fields.push_back(scaled(placement.fieldBounds));
        if (placement.descriptionVisible)
            layout.descriptions.push_back(scaled(placement.descriptionBounds));
    }
    return layout;
}

QColor thumbnailFieldColour(TThumbnailLook look)
{
    return look == TThumbnailLook::NORMAL ? QColor(120, 160, 215) : QColor(70, 120, 200);
}

QColor thumbnailTitleColour()
{
    return QColor(90, 90, 90);
}

QImage pageThumbnail(uint8_t pageDesign, QSize size, TThumbnailLook look)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, pageDesign, QRectF(QPointF(0, 0), QSizeF(size)), look);
    return image;
}

QRectF categoryThumbnailPage(uint8_t categoryDesign, QSize size, int page)
{
    const auto pages = getCategoryDesignPages(categoryDesign);
    // A design with no pages still divides by one, so the width below never divides by zero.
    const int count = std::max<int>(1, int(pages.size()));
    // Each page gets an equal share of what the gaps leave: 3 pages in 200 pixels get (200 - 8) /
    // 3 = 64 each, at x 0, 68 and 136.
    const double width = (size.width() - kPageGap * (count - 1)) / count;
    return QRectF(page * (width + kPageGap), 0, width, size.height());
}

QImage categoryThumbnail(uint8_t categoryDesign, QSize size, TThumbnailLook look)
{
    QImage image(size, QImage::Format_ARGB32);
    // Transparent between the pages, so the gaps show whatever lies beneath the picker.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const auto pages = getCategoryDesignPages(categoryDesign);
    // A design with no pages gives a fully transparent image.
    for (size_t k = 0; k < pages.size(); ++k)
        paintPage(painter, pages[k], categoryThumbnailPage(categoryDesign, size, int(k)), look);
    return image;
}
