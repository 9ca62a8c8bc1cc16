// Pictures of the tool bars' buttons.
#include "Artwork.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// A floppy disk, greyed with a green arrow on its label while saving.
QImage disk(bool saving)
{
    // Same transparent, antialiased canvas as the other PNG pictures, 32 pixels square.
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The disk body runs from (4,4) to (28,28), with its top-right corner cut off along
    // (24,4)-(28,8).
    QPainterPath body;
    body.moveTo(4, 4);
    body.lineTo(24, 4);
    body.lineTo(28, 8);
    body.lineTo(28, 28);
    body.lineTo(4, 28);
    body.closeSubpath();
    // While saving, the body takes the greyer colour, which also carries into the darker outline
    // and the shutter slot.
    const QColor blue = saving ? QColor(120, 140, 170) : QColor(40, 90, 170);
    p.fillPath(body, blue);
    p.setPen(QPen(blue.darker(150), 1));
    p.drawPath(body);
    p.fillRect(QRectF(9, 4, 13, 8), QColor(225, 230, 240));
    p.fillRect(QRectF(17, 5, 3, 6), blue.darker(130));
    p.fillRect(QRectF(8, 17, 16, 11), QColor(250, 250, 250));
    if (saving) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 170, 70));
        // The arrow rises from the label's foot to a tip at y 14, moved up half a pixel.
        p.drawPolygon(QPolygonF({QPointF(16, 14), QPointF(24, 21), QPointF(19, 21), QPointF(19, 27), QPointF(13, 27),
                                    QPointF(13, 21), QPointF(8, 21)})
                          .translated(0, -0.5));
    }
    return image;
}

} // namespace

std::vector<TArtworkFile> toolBarFiles()
{
    return {{QStringLiteral("ToolSave.png"), disk(false)}, {QStringLiteral("ToolSaving.png"), disk(true)}};
}
