/*
 * Draws a freeform frame as a translucent diagonal hatch with a thick mitred border, both in its
 * pen's colour.
 */
#include "pages/FreeformFrame.h"

#include <QPainter>

namespace {
constexpr int PEN_WIDTH = 5;
}

TFreeformFrame::TFreeformFrame(int number, QWidget* page)
    : QWidget(page)
    , number_(number)
{
    setObjectName(QStringLiteral("MyShape%1").arg(number));
    // The field shows through: only the hatching and the border are painted.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setMouseTracking(true);
    hide();
}

QColor TFreeformFrame::penColor(Pen pen)
{
    switch (pen) {
    case PEN_PRESSED: return QColor(255, 0, 0);
    case PEN_DRAGGED: return QColor(0, 0, 255);
    default: return QColor(0, 0, 0);
    }
}

void TFreeformFrame::setPen(Pen pen)
{
    if (pen_ == pen)
        return;
    pen_ = pen;
    // Repaints only when the pen really changes.
    update();
}

void TFreeformFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor hatch = penColor(pen_);
    // Alpha 90 of 255 keeps the field below readable.
    hatch.setAlpha(90);
    painter.fillRect(rect(), QBrush(hatch, Qt::BDiagPattern));
    QPen border(penColor(pen_), PEN_WIDTH);
    border.setJoinStyle(Qt::MiterJoin);
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    // The stroke is centred on the path, so insetting by half the pen keeps it inside: on a
    // 100-wide frame it covers 0 to 5 and 95 to 100.
    const qreal inset = PEN_WIDTH / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}
