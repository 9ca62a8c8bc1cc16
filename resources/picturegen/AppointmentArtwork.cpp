// The appointment panel's pictures: the icons of the grid's first column and the panel's buttons.
#include "Artwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <functional>

namespace {

// Every picture here starts from this: a transparent, antialiased ARGB canvas of the given square
// side, which the callback then paints.
QImage canvas(int size, const std::function<void(QPainter&)>& draw)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return image;
}

// A round button face with a soft light from the top left.
void face(QPainter& p, int size, const QColor& colour)
{
    // The light's centre is at 0.35 and 0.3 of the side, with a radius of 0.8 of it. For 24 pixels
    // that is (8.4, 7.2) and 19.2, so lighter(150) sits at the top left and darker(115) at the
    // rim.
    QRadialGradient g(size * 0.35, size * 0.3, size * 0.8);
    g.setColorAt(0, colour.lighter(150));
    g.setColorAt(1, colour.darker(115));
    p.setBrush(g);
    p.setPen(QPen(colour.darker(160), 1));
    // The 1.5 inset keeps the 1-pixel outline inside the picture: for 24 the ellipse spans 1.5 to
    // 22.5 and its pen 1 to 23.
    p.drawEllipse(QRectF(1.5, 1.5, size - 3, size - 3));
}

QImage bell()
{
    return canvas(30, [](QPainter& p) {
        QPainterPath body;
        body.moveTo(15, 4);
        body.cubicTo(7, 4, 8, 14, 6, 20);
        body.lineTo(4, 23);
        body.lineTo(26, 23);
        body.lineTo(24, 20);
        body.cubicTo(22, 14, 23, 4, 15, 4);
        p.fillPath(body, QColor(236, 170, 30));
        p.setPen(QPen(QColor(150, 95, 10), 1.2));
        p.drawPath(body);
        // The clapper hangs below the lip at y 23, filled and outlined in the same dark colour.
        p.setBrush(QColor(150, 95, 10));
        p.drawEllipse(QPointF(15, 25.5), 2.5, 2.5);
    });
}

QImage repetition()
{
    return canvas(30, [](QPainter& p) {
        const QColor blue(40, 110, 200);
        p.setPen(QPen(blue, 3, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree, counter-clockwise from three o'clock. These are
        // two 150-degree arcs of one circle, 30 to 180 and 210 to 360, with 30-degree gaps between
        // them.
        p.drawArc(QRectF(6, 6, 18, 18), 30 * 16, 150 * 16);
        p.drawArc(QRectF(6, 6, 18, 18), 210 * 16, 150 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        // The heads sit by the arcs' starts, near 30 and 210 degrees.
        p.drawPolygon(QPolygonF({QPointF(24, 4), QPointF(27, 13), QPointF(18, 11)}));
        p.drawPolygon(QPolygonF({QPointF(6, 26), QPointF(3, 17), QPointF(12, 19)}));
    });
}

QImage priorityArrow(bool high)
{
    return canvas(30, [high](QPainter& p) {
        const QColor colour = high ? QColor(210, 40, 40) : QColor(130, 130, 130);
        // The low shape mirrors the high one about y 15, which moves the tip from y 3 to y 27.
        QPolygonF shape = high ? QPolygonF({QPointF(15, 3), QPointF(26, 15), QPointF(19, 15), QPointF(19, 27),
                              QPointF(11, 27), QPointF(11, 15), QPointF(4, 15)})
                               : QPolygonF({QPointF(15, 27), QPointF(26, 15), QPointF(19, 15), QPointF(19, 3),
                                   QPointF(11, 3), QPointF(11, 15), QPointF(4, 15)});
        p.setBrush(colour);
        p.setPen(QPen(colour.darker(140), 1));
        p.drawPolygon(shape);
    });
}

QImage cake()
{
    return canvas(30, [](QPainter& p) {
        p.setPen(QPen(QColor(150, 50, 110), 1));
        p.setBrush(QColor(236, 120, 190));
        p.drawRoundedRect(QRectF(5, 15, 20, 11), 2, 2);
        p.setBrush(QColor(250, 240, 245));
        p.drawRect(QRectF(5, 15, 20, 3));
        // Pen and brush are set again on each pass because the flame turns the pen off.
        for (int x : {10, 15, 20}) {
            p.setPen(QPen(QColor(60, 120, 210), 2));
            p.drawLine(x, 14, x, 8);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(250, 190, 30));
            p.drawEllipse(QPointF(x, 6), 1.6, 2.4);
        }
    });
}

QImage plusButton()
{
    return canvas(24, [](QPainter& p) {
        face(p, 24, QColor(40, 150, 60));
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(12, 7, 12, 17);
        p.drawLine(7, 12, 17, 12);
    });
}

QImage crossButton(const QColor& colour)
{
    return canvas(24, [colour](QPainter& p) {
        // The live and greyed delete buttons share this shape; only the face colour passed in
        // differs.
        face(p, 24, colour);
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(8, 8, 16, 16);
        p.drawLine(16, 8, 8, 16);
    });
}

QImage calendarButton(bool down)
{
    return canvas(24, [down](QPainter& p) {
        // The same colour paints the day squares, so they read as holes in the white sheet; the
        // pressed look uses the darker face.
        const QColor colour = down ? QColor(20, 60, 120) : QColor(40, 110, 200);
        face(p, 24, colour);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6.5, 7.5, 11, 10));
        p.setBrush(QColor(220, 60, 50));
        p.drawRect(QRectF(6.5, 7.5, 11, 3));
        p.setBrush(colour);
        // Two rows of three 2-pixel squares at a 3-pixel pitch cover x 8 to 16 and y 12 to 17,
        // inside the sheet, which ends at 17.5.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawRect(QRectF(8 + col * 3, 12 + row * 3, 2, 2));
    });
}

QImage closeButton()
{
    return canvas(24, [](QPainter& p) {
        face(p, 24, QColor(90, 90, 90));
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        // Just the plus button's horizontal bar, on a neutral face.
        p.drawLine(7, 12, 17, 12);
    });
}

} // namespace

std::vector<TArtworkFile> appointmentFiles()
{
    // Each call draws every picture afresh; the .png suffix chooses the format.
    return {
        {QStringLiteral("IconAlarm.png"), bell()},
        {QStringLiteral("IconRepetition.png"), repetition()},
        {QStringLiteral("IconHigh.png"), priorityArrow(true)},
        {QStringLiteral("IconLow.png"), priorityArrow(false)},
        {QStringLiteral("IconBirthday.png"), cake()},
        {QStringLiteral("NewDate.png"), plusButton()},
        {QStringLiteral("DeleteDate.png"), crossButton(QColor(200, 50, 50))},
        {QStringLiteral("DeleteDateOff.png"), crossButton(QColor(170, 170, 170))},
        {QStringLiteral("OpenCalendar.png"), calendarButton(false)},
        {QStringLiteral("OpenCalendarDown.png"), calendarButton(true)},
        {QStringLiteral("CloseReminder.png"), closeButton()},
    };
}
