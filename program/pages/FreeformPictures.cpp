/*
 * Paints the editor's tool pictures with QPainter onto transparent, antialiased pixmaps. inkFor
 * picks an active palette or a grey one, each with line, fill and accent colours, and the drawings
 * take their colours from it, except the red cross of an active delete picture. pagePicture fits a
 * square into the requested size and dispatches to drawField, drawPlus and drawArrows, all scaled
 * by that square's side. pageIcon hands pagePicture to deferredIcon, so each size is painted only
 * when it is asked for.
 */
#include "pages/FreeformPictures.h"

#include "shell/DeferredIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace {

struct TInk {
    QColor line;
    QColor fill;
    QColor accent;
};

TInk inkFor(bool active)
{
    if (active)
        return {QColor(40, 60, 90), QColor(255, 255, 255), QColor(30, 140, 60)};
    return {QColor(150, 150, 150), QColor(235, 235, 235), QColor(175, 175, 175)};
}

// A page field: a rectangle with a few text lines.
void drawField(QPainter& p, const QRectF& r, const TInk& ink, bool withDescription = false)
{
    p.setPen(QPen(ink.line, 1.5));
    p.setBrush(ink.fill);
    p.drawRect(r);
    p.setPen(QPen(ink.line, 1));
    // Text lines start a quarter of the way down, or at 35% so they clear the description band.
    // They are spaced a fifth of the height but at least 4 px apart, and they stop 3 px above the
    // bottom: a 30 px field from y 0 gets lines at 7.5, 13.5, 19.5 and 25.5.
    const qreal top = withDescription ? r.top() + r.height() * 0.35 : r.top() + r.height() * 0.25;
    for (qreal y = top; y < r.bottom() - 3; y += std::max<qreal>(4.0, r.height() / 5))
        p.drawLine(QPointF(r.left() + 4, y), QPointF(r.right() - 4, y));
    if (withDescription) {
        p.setBrush(ink.accent);
        p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.2));
    }
}

void drawPlus(QPainter& p, QPointF c, qreal size, const TInk& ink)
{
    p.setPen(QPen(ink.accent, size / 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() - size / 2, c.y()), QPointF(c.x() + size / 2, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - size / 2), QPointF(c.x(), c.y() + size / 2));
}

void drawArrows(QPainter& p, const QRectF& r, bool outwards, const TInk& ink)
{
    p.setPen(QPen(ink.accent, std::max<qreal>(2.0, r.width() / 14), Qt::SolidLine, Qt::RoundCap));
    const QPointF c = r.center();
    const qreal inner = r.width() * 0.12;
    const qreal outer = r.width() * 0.42;
    const qreal head = r.width() * 0.14;
    // Each d is one diagonal, and the shaft runs along it from 12% to 42% of the width out from
    // the centre.
    for (const QPointF d : {QPointF(-1, -1), QPointF(1, -1), QPointF(1, 1), QPointF(-1, 1)}) {
        const QPointF from = c + d * inner;
        const QPointF to = c + d * outer;
        p.drawLine(from, to);
        // Outwards, the head sits at the shaft's outer end with its strokes pointing back to the
        // centre (s = -1); inwards, it sits at the inner end with its strokes pointing out, so the
        // arrow points at the centre.
        const QPointF tip = outwards ? to : from;
        const qreal s = outwards ? -1 : 1;
        p.drawLine(tip, tip + QPointF(d.x() * s * head, 0));
        p.drawLine(tip, tip + QPointF(0, d.y() * s * head));
    }
}

} // namespace

QPixmap pagePicture(TPagePicture picture, QSize size, bool active)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const TInk ink = inkFor(active);
    const QRectF all = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(2, 2, -2, -2);
    // The editor's tools are wide: the drawing sits in a square at the left, a hint of the action right.
    const qreal side = std::min(all.width(), all.height());
    // The square uses the shorter side, sits at the top and is centred across the width: for 80 x
    // 40, all is 76 x 36 from (2, 2), so side is 36 and the square's left is 2 + 20 = 22.
    const QRectF square(all.left() + (all.width() - side) / 2, all.top(), side, side);
    switch (picture) {
    case PICTURE_INSERT_FIELD:
        drawField(p, square.adjusted(side * 0.05, side * 0.2, -side * 0.3, -side * 0.05), ink);
        drawPlus(p, square.topLeft() + QPointF(side * 0.78, side * 0.22), side * 0.36, ink);
        break;
    case PICTURE_SPLIT_FIELD: {
        const QRectF r = square.adjusted(side * 0.05, side * 0.05, -side * 0.05, -side * 0.05);
        drawField(p, QRectF(r.left(), r.top(), r.width() * 0.45, r.height()), ink);
        drawField(p, QRectF(r.left() + r.width() * 0.55, r.top(), r.width() * 0.45, r.height()), ink);
        break;
    }
    case PICTURE_DELETE_FIELD: {
        const QRectF r = square.adjusted(side * 0.05, side * 0.05, -side * 0.05, -side * 0.05);
        drawField(p, r, ink);
        // The cross is red only when active; inactive, it takes the grey accent.
        p.setPen(QPen(active ? QColor(200, 30, 30) : ink.accent, side / 10, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(r.topLeft() + QPointF(side * 0.2, side * 0.2), r.bottomRight() - QPointF(side * 0.2, side * 0.2));
        p.drawLine(r.topRight() + QPointF(-side * 0.2, side * 0.2), r.bottomLeft() + QPointF(side * 0.2, -side * 0.2));
        break;
    }
    case PICTURE_TOGGLE_DESCRIPTION:
        drawField(p, square.adjusted(side * 0.05, side * 0.05, -side * 0.05, -side * 0.05), ink, true);
        break;
    case PICTURE_FREEFORM_START: {
        const QRectF r = square.adjusted(side * 0.1, side * 0.1, -side * 0.1, -side * 0.1);
        drawField(p, r.adjusted(0, 0, -r.width() * 0.35, -r.height() * 0.35), ink);
        p.setPen(QPen(ink.line, 1, Qt::DashLine));
        p.setBrush(QBrush(ink.accent, Qt::BDiagPattern));
        p.drawRect(r.adjusted(r.width() * 0.35, r.height() * 0.35, 0, 0));
        break;
    }
    case PICTURE_FIELD_FULL_PAGE:
    case PICTURE_FIELD_BACK:
        drawField(p, square.adjusted(side * 0.05, side * 0.05, -side * 0.05, -side * 0.05), ink);
        // Both pictures show the same field; the arrows point out for the full page and in for
        // back.
        drawArrows(p, square, picture == PICTURE_FIELD_FULL_PAGE, ink);
        break;
    }
    return pixmap;
}

QIcon pageIcon(TPagePicture picture, QSize size, bool active)
{
    return deferredIcon({size},
        [picture, active](const QSize& wanted) { return pagePicture(picture, wanted, active); });
}
