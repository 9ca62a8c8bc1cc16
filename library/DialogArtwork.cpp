/*
 * Paints the library's dialog pictures with QPainter instead of loading them from files. A few
 * shared colours and helpers build each picture: blank transparent or filled images, a vertical
 * gradient and the ring mark. The welcome and about pictures and pictureButtonFace are painted
 * anew on every call. The configuration window's pieces are painted once and then handed out from
 * function-local statics. Buttons take a look number, where 2 is pressed, 1 is hot and any other
 * value is normal.
 */
#include "library/DialogArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace {

// The palette shared by the pictures, so the windows agree in colour.
const QColor kDeepBlue(38, 76, 128);
const QColor kSky(120, 170, 220);
const QColor kPaper(250, 248, 242);
const QColor kFrame(70, 110, 160);

// Pixels a picture leaves unpainted stay see-through, which gives shaped windows their outline.
QImage transparentImage(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A background with no see-through pixel; callers paint on top of fill.
QImage opaqueImage(QSize size, QColor fill)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// The gradient runs down the rectangle's left edge, so the colour depends on y alone. A radius
// above 0 rounds the corners. The painter is left with this brush and no pen, and later drawing
// must set its own.
void verticalGradient(QPainter& painter, const QRectF& rect, QColor top, QColor bottom, qreal radius = 0)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.setBrush(gradient);
    painter.setPen(Qt::NoPen);
    if (radius > 0)
        painter.drawRoundedRect(rect, radius, radius);
    else
        painter.drawRect(rect);
}

// A few soft rings, the organizer's mark.
void drawRings(QPainter& painter, QPointF centre, qreal radius, QColor colour)
{
    painter.setBrush(Qt::NoBrush);
    // Each ring lies 14 pixels further out, 25 alpha fainter and 2 pixels thinner. Radius 26 gives
    // rings at 26, 40 and 54, with alpha 90, 65 and 40 and widths 6, 4 and 2.
    for (int i = 0; i < 3; ++i) {
        QColor ring = colour;
        ring.setAlpha(90 - 25 * i);
        painter.setPen(QPen(ring, 6 - i * 2));
        painter.drawEllipse(centre, radius + 14 * i, radius + 14 * i);
    }
}

} // namespace

QImage welcomeBackground()
{
    // The card is inset 4 pixels on a 560×340 image, and that margin stays transparent.
    QImage image = transparentImage({560, 340});
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    verticalGradient(painter, QRectF(4, 4, 552, 332), kPaper, QColor(226, 236, 246), 26);
    painter.setPen(QPen(kFrame, 3));
    painter.setBrush(Qt::NoBrush);
    // The frame's centre line at 5.5 with a 3-pixel pen covers 4 to 7, so the frame lies on the
    // card's edge.
    painter.drawRoundedRect(QRectF(5.5, 5.5, 549, 329), 25, 25);
    drawRings(painter, QPointF(500, 70), 26, kSky);
    // A gradient from one colour to the same one is a flat bar, and radius 3 on a height of 6
    // makes its ends fully round.
    verticalGradient(painter, QRectF(20, 290, 450, 6), kSky, kSky, 3);
    return image;
}

QImage welcomeStartButton(int look)
{
    QImage image = transparentImage({41, 41});
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Pressed is dark, hot is a little lighter than normal, and any value other than 1 or 2 is
    // normal.
    const QColor face = look == 2 ? kDeepBlue : look == 1 ? kSky.lighter(110) : kSky;
    // The light centre sits above and left of the circle's middle at 20.5, so the highlight is
    // off-centre.
    QRadialGradient gradient(QPointF(16, 14), 28);
    gradient.setColorAt(0, face.lighter(140));
    gradient.setColorAt(1, face);
    painter.setBrush(gradient);
    painter.setPen(QPen(kFrame, 2));
    painter.drawEllipse(QRectF(2, 2, 37, 37));
    // An arrow pointing on.
    QPainterPath arrow;
    // The triangle's tip at height 20.5 is the circle's centre, 2 + 37 / 2.
    arrow.moveTo(16, 12);
    arrow.lineTo(28, 20.5);
    arrow.lineTo(16, 29);
    arrow.closeSubpath();
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawPath(arrow);
    return image;
}

QImage aboutBackground()
{
    // Opaque grey, so the lower part below the blue band needs no further painting.
    QImage image = opaqueImage({300, 330}, QColor(240, 240, 240));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    verticalGradient(painter, QRectF(0, 0, 300, 190), kDeepBlue, kSky);
    drawRings(painter, QPointF(150, 95), 34, Qt::white);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(26);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(0, 140, 300, 40), Qt::AlignCenter, QStringLiteral("Corvellum"));
    // The band of the labels (y 206..276) stays calm.
    return image;
}

QImage pictureButtonFace(QSize size, QColor base, int look)
{
    QImage image = transparentImage(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Pressed makes both ends darker, with the top darkest, so the face looks sunk. Hot and normal
    // run light at the top to dark at the bottom, and hot is the lighter of the two.
    const QColor top = look == 2 ? base.darker(125) : look == 1 ? base.lighter(125) : base.lighter(110);
    const QColor bottom = look == 2 ? base.darker(105) : base.darker(115);
    // Inset one pixel so the 1-pixel outline, centred at 1.5, fits inside the image.
    verticalGradient(painter, QRectF(1, 1, size.width() - 2, size.height() - 2), top, bottom, 5);
    painter.setPen(QPen(base.darker(150), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(1.5, 1.5, size.width() - 3, size.height() - 3), 5, 5);
    return image;
}

namespace {

QImage drawConfigFrameLeft()
{
    QImage image = transparentImage({171, 480});
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Rounded on the outer corners only: the piece reaches past its right edge before it is cut.
    verticalGradient(painter, QRectF(0, 0, 200, 480), kDeepBlue, kSky, 18);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(0, 18, 171, 36), Qt::AlignCenter, QStringLiteral("Corvellum"));
    drawRings(painter, QPointF(85, 450), 10, Qt::white);
    return image;
}

QImage drawConfigFrameTop()
{
    QImage image = transparentImage({469, 44});
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The rectangle runs from -30 to 469 across and is 80 high on a 44-high image. Only its
    // top-right rounding falls inside; the other corners are cut off.
    verticalGradient(painter, QRectF(-30, 0, 499, 80), kDeepBlue, kDeepBlue.lighter(130), 18);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(17);
    painter.setFont(font);
    painter.drawText(QRectF(12, 8, 380, 26), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Configuration"));
    return image;
}

QImage drawConfigFrameRight()
{
    return opaqueImage({9, 425}, kSky);
}

QImage drawConfigFrameBottom()
{
    QImage image = transparentImage({469, 11});
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Across -30 to 469 and down -30 to 11, only the bottom-right corner's rounding lands inside
    // the 469×11 image.
    verticalGradient(painter, QRectF(-30, -30, 499, 41), kSky, kSky, 10);
    return image;
}

QImage drawConfigCloseButton(int look)
{
    QImage image = transparentImage({21, 21});
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor face = look == 2 ? QColor(150, 30, 30) : look == 1 ? QColor(220, 70, 60) : QColor(190, 60, 50);
    painter.setBrush(face);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRoundedRect(QRectF(1, 1, 19, 19), 4, 4);
    painter.setPen(QPen(Qt::white, 2));
    // The cross's ends lie 5 pixels inside the face, which spans 1 to 20.
    painter.drawLine(QPointF(6, 6), QPointF(15, 15));
    painter.drawLine(QPointF(15, 6), QPointF(6, 15));
    return image;
}

QImage drawConfigPageBackground()
{
    QImage image = opaqueImage({460, 428}, kPaper);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawRings(painter, QPointF(420, 395), 18, kSky);
    return image;
}

QImage drawConfigPressedTwinBack()
{
    QImage image = opaqueImage({131, 25}, QColor(253, 225, 160));
    QPainter painter(&image);
    verticalGradient(painter, QRectF(0, 0, 131, 25), QColor(255, 240, 190), QColor(250, 205, 110));
    return image;
}

QImage drawConfigSkinPlaceholder()
{
    QImage image = transparentImage({70, 70});
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(128, 128, 192), 3));
    painter.drawLine(QPointF(2, 68), QPointF(2, 8));
    // Qt counts arc angles in sixteenths of a degree. This quarter arc, from the top point (8,2)
    // to the left point (2,8) of a circle centred at (8,8), joins the vertical and horizontal
    // lines at the corner.
    painter.drawArc(QRectF(2, 2, 12, 12), 90 * 16, 90 * 16);
    painter.drawLine(QPointF(8, 2), QPointF(68, 2));
    return image;
}

// The configuration window's pictures never change while the program runs: each is drawn once, and
// every later opening of the window shares it.
template <QImage (*draw)()> QImage drawnOnce()
{
    // Each instantiation has its own static, built on the first call only; the language makes that
    // first initialisation thread-safe. Later calls return copies of it, which QImage shares
    // implicitly until one is written to.
    static const QImage picture = draw();
    return picture;
}

} // namespace

QImage configFrameLeft()
{
    return drawnOnce<drawConfigFrameLeft>();
}

QImage configFrameTop()
{
    return drawnOnce<drawConfigFrameTop>();
}

QImage configFrameRight()
{
    return drawnOnce<drawConfigFrameRight>();
}

QImage configFrameBottom()
{
    return drawnOnce<drawConfigFrameBottom>();
}

QImage configCloseButton(int look)
{
    // All three looks are painted on the first call. The clamp sends a look outside 0..2 to the
    // nearest one, so -1 gets normal and 5 gets pressed.
    static const QImage pictures[3] = {drawConfigCloseButton(0), drawConfigCloseButton(1), drawConfigCloseButton(2)};
    return pictures[std::clamp(look, 0, 2)];
}

QImage configPageBackground()
{
    return drawnOnce<drawConfigPageBackground>();
}

QImage configPressedTwinBack()
{
    return drawnOnce<drawConfigPressedTwinBack>();
}

QImage configSkinPlaceholder()
{
    return drawnOnce<drawConfigSkinPlaceholder>();
}
