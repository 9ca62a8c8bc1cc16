// Pictures of the tool bars' buttons.
#include "Artwork.h"

#include <QPainter>
#include <QLinearGradient>
#include <QPainterPath>
#include <cmath>
#include <functional>

namespace {

// A floppy disk, greyed with a green arrow on its label while saving.
QImage disk(bool saving)
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    body.moveTo(4, 4);
    body.lineTo(24, 4);
    body.lineTo(28, 8);
    body.lineTo(28, 28);
    body.lineTo(4, 28);
    body.closeSubpath();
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
        p.drawPolygon(QPolygonF({QPointF(16, 14), QPointF(24, 21), QPointF(19, 21), QPointF(19, 27), QPointF(13, 27),
            QPointF(13, 21), QPointF(8, 21)}).translated(0, -0.5));
    }
    return image;
}

// A tool-bar picture: a soft round face in colour with a white glyph drawn by glyph.
QImage tool(const QColor& colour, const std::function<void(QPainter&)>& glyph)
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(0, 2, 0, 30);
    face.setColorAt(0, colour.lighter(140));
    face.setColorAt(1, colour.darker(115));
    p.setBrush(face);
    p.setPen(QPen(colour.darker(160), 1));
    p.drawRoundedRect(QRectF(2.5, 2.5, 27, 27), 7, 7);
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    glyph(p);
    return image;
}

QImage magnifier(const QColor& colour)
{
    return tool(colour, [](QPainter& p) {
        p.drawEllipse(QRectF(8, 8, 11, 11));
        p.drawLine(QPointF(18, 18), QPointF(24, 24));
    });
}

} // namespace

std::vector<TArtworkFile> toolBarFiles()
{
    const QColor blue(50, 110, 200), green(50, 150, 80), orange(230, 140, 40), grey(110, 120, 135), red(200, 60, 60);
    return {
        {QStringLiteral("ToolSave.png"), disk(false)},
        {QStringLiteral("ToolSaving.png"), disk(true)},
        {QStringLiteral("tbnOpenMainMenuMouseDown.png"), tool(grey, [](QPainter& p) {
             for (int y : {10, 16, 22})
                 p.drawLine(9, y, 23, y);
         })},
        {QStringLiteral("tbnReminderOnClick.png"), tool(orange, [](QPainter& p) {
             p.drawRect(QRectF(8, 9, 16, 15));
             p.drawLine(11, 14, 21, 14);
             p.drawLine(11, 19, 18, 19);
         })},
        {QStringLiteral("tbnCalendarclick.png"), tool(blue, [](QPainter& p) {
             p.drawRect(QRectF(8, 9, 16, 15));
             p.drawLine(8, 13, 24, 13);
             for (int x : {12, 16, 20})
                 p.drawPoint(x, 18);
         })},
        {QStringLiteral("mnuFreeformModeStartClick.png"), tool(green, [](QPainter& p) {
             p.drawRect(QRectF(8, 8, 9, 7));
             p.drawRect(QRectF(15, 17, 9, 7));
             p.drawLine(12, 19, 12, 24);
         })},
        {QStringLiteral("mnuBackupClick.png"), tool(green, [](QPainter& p) {
             p.drawLine(16, 7, 16, 19);
             p.drawLine(11, 14, 16, 19);
             p.drawLine(21, 14, 16, 19);
             p.drawLine(8, 24, 24, 24);
         })},
        {QStringLiteral("mnuShowPrintPreviewClick.png"), magnifier(grey)},
        {QStringLiteral("mnuStayOnTopClick.png"), tool(red, [](QPainter& p) {
             p.drawLine(16, 8, 16, 24);
             p.drawLine(10, 14, 16, 8);
             p.drawLine(22, 14, 16, 8);
         })},
        {QStringLiteral("tbnConfigsClick.png"), tool(grey, [](QPainter& p) {
             p.drawEllipse(QRectF(11, 11, 10, 10));
             for (int k = 0; k < 8; ++k) {
                 const double a = k * 3.14159265 / 4;
                 p.drawLine(QPointF(16 + 6 * std::cos(a), 16 + 6 * std::sin(a)),
                     QPointF(16 + 9 * std::cos(a), 16 + 9 * std::sin(a)));
             }
         })},
        {QStringLiteral("mnuSkinClick.png"), tool(orange, [](QPainter& p) {
             p.drawEllipse(QRectF(8, 8, 16, 16));
             p.drawPoint(13, 13);
             p.drawPoint(19, 13);
             p.drawPoint(13, 19);
         })},
        {QStringLiteral("tbnFeldVergroessernClick.png"), tool(blue, [](QPainter& p) {
             p.drawPolyline(QPolygonF({QPointF(8, 14), QPointF(8, 8), QPointF(14, 8)}));
             p.drawPolyline(QPolygonF({QPointF(18, 24), QPointF(24, 24), QPointF(24, 18)}));
         })},
        {QStringLiteral("mnuMinimizeFieldClick.png"), tool(blue, [](QPainter& p) {
             p.drawPolyline(QPolygonF({QPointF(8, 14), QPointF(14, 14), QPointF(14, 8)}));
             p.drawPolyline(QPolygonF({QPointF(18, 24), QPointF(18, 18), QPointF(24, 18)}));
         })},
        {QStringLiteral("mnuOnlineHelpClick.png"), tool(blue, [](QPainter& p) {
             p.drawArc(QRectF(11, 7, 10, 9), 0, 180 * 16);
             p.drawLine(QPointF(21, 11.5), QPointF(16, 17));
             p.drawLine(16, 17, 16, 19);
             p.drawPoint(16, 24);
         })},
        {QStringLiteral("imgLogoShowAboutClick.png"), tool(green, [](QPainter& p) {
             p.drawPoint(16, 9);
             p.drawLine(16, 14, 16, 24);
         })},
        {QStringLiteral("StartSearchClick.png"), magnifier(blue)},
    };
}
