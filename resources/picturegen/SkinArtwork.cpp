// The skin sets: frame pieces, window buttons, the category-button strip and the backgrounds.
#include "Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>

namespace {

QImage blank(int w, int h, const QColor& fill = KEY_COLOUR)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

QLinearGradient vertical(int h, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

QLinearGradient horizontal(int w, const QColor& left, const QColor& right)
{
    QLinearGradient g(0, 0, w, 0);
    g.setColorAt(0, left);
    g.setColorAt(1, right);
    return g;
}

// A strip of the frame along one edge: dark outside, light inside, with a thin highlight line.
QImage edge(const TSkinPalette& p, int w, int h, bool alongX, bool outsideFirst)
{
    QImage image = blank(w, h);
    QPainter painter(&image);
    const int depth = alongX ? h : w;
    const QColor outer = p.frameDark, inner = p.frameLight;
    painter.fillRect(image.rect(),
        alongX ? QBrush(vertical(depth, outsideFirst ? outer : inner, outsideFirst ? inner : outer))
               : QBrush(horizontal(depth, outsideFirst ? outer : inner, outsideFirst ? inner : outer)));
    painter.setPen(p.frameLight.lighter(130));
    const int line = outsideFirst ? 1 : depth - 2;
    if (alongX)
        painter.drawLine(0, line, w, line);
    else
        painter.drawLine(line, 0, line, h);
    return image;
}

// A corner piece: the frame's gradient over the whole square, with the highlight line bent round the
// window's own rounded outline. No key colour: JPEG would blur its edge into a violet fringe that no
// cut can take away cleanly, and the window's outline rounds the corner anyway.
QImage corner(const TSkinPalette& p, int w, int h, bool top, bool left)
{
    QImage image = blank(w, h);
    QPainter painter(&image);
    painter.fillRect(image.rect(), vertical(h, top ? p.frameDark : p.frameLight, top ? p.frameLight : p.frameDark));
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const QRectF whole(left ? 0 : -20, top ? 0 : -20, w + 20, h + 20);
    shape.addRoundedRect(whole, 4.5, 4.5);
    painter.setPen(p.frameLight.lighter(130));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape.translated(left ? 1 : -1, top ? 1 : -1));
    return image;
}

// The logo corner: rings in the accent colour over the frame's gradient.
QImage logoCorner(const TSkinPalette& p, int w, int h)
{
    QImage image = corner(p, w, h, true, false);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < 3; ++k) {
        QPen pen(p.saveButton.lighter(100 + 20 * k), 6 - k * 2);
        painter.setPen(pen);
        const QRectF ring(w - 95 + k * 12, 12 + k * 12, 70 - k * 24, 70 - k * 24);
        painter.drawArc(ring, 40 * 16, 280 * 16);
    }
    painter.setPen(QPen(p.frameLight.lighter(140), 3));
    for (int k = 0; k < 4; ++k)
        painter.drawLine(20, 30 + k * 12, 130 - k * 20, 30 + k * 12);
    return image;
}

// A window button (minimize, maximize, exit): a rounded face with its symbol.
QImage windowButton(const TSkinPalette& p, char symbol)
{
    QImage image = blank(19, 19, p.frameDark);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(vertical(19, p.frameLight, p.frameDark));
    painter.setPen(p.frameLight.lighter(140));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 18, 18), 4, 4);
    painter.setPen(QPen(symbol == 'x' ? QColor(220, 60, 50) : p.glyph, 2));
    switch (symbol) {
    case '_': painter.drawLine(5, 13, 14, 13); break;
    case 'o':
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(5, 5, 9, 8);
        break;
    case 'x':
        painter.drawLine(5, 5, 14, 14);
        painter.drawLine(14, 5, 5, 14);
        break;
    }
    return image;
}

// The menu picture: three bars; the stay-on-top variant carries a red marker.
QImage menuPicture(const TSkinPalette& p, bool stayOnTop)
{
    QImage image = blank(18, 11, p.frameDark);
    QPainter painter(&image);
    for (int k = 0; k < 3; ++k)
        painter.fillRect(1, 1 + 4 * k, 11, 2, p.glyph);
    if (stayOnTop)
        painter.fillRect(13, 1, 4, 9, QColor(220, 30, 30));
    return image;
}

QImage arrow(const TSkinPalette& p, bool up)
{
    QImage image = blank(30, 25, p.frameLight);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    if (up) {
        triangle.moveTo(15, 4);
        triangle.lineTo(26, 20);
        triangle.lineTo(4, 20);
    } else {
        triangle.moveTo(4, 5);
        triangle.lineTo(26, 5);
        triangle.lineTo(15, 21);
    }
    triangle.closeSubpath();
    painter.fillPath(triangle, vertical(25, p.saveButton.lighter(120), p.saveButton.darker(120)));
    painter.setPen(p.frameDark);
    painter.drawPath(triangle);
    return image;
}

// Ten 100 x 25 buttons stacked: normal, save indicator, then red to aqua. The corners outside the
// rounded faces keep the key colour, so the bottom-left pixel tells a reader what to cut away.
QImage categoryButtons(const TSkinPalette& p)
{
    const std::array<QColor, 10> faces = {p.button, p.saveButton, QColor(232, 96, 90), QColor(112, 196, 110),
        QColor(98, 150, 230), QColor(240, 216, 80), QColor(245, 160, 70), QColor(170, 170, 170), QColor(176, 120, 210),
        QColor(90, 210, 210)};
    QImage image = blank(100, 250);
    QPainter painter(&image);
    // Hard edges: a blended rim would leave a fringe of near-key colour after cutting.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int k = 0; k < 10; ++k) {
        const QRect face(1, 25 * k + 1, 98, 23);
        QPainterPath path;
        path.addRoundedRect(face, 7, 7);
        QLinearGradient g(0, face.top(), 0, face.bottom());
        g.setColorAt(0, faces[size_t(k)].lighter(135));
        g.setColorAt(0.5, faces[size_t(k)]);
        g.setColorAt(1, faces[size_t(k)].darker(125));
        painter.fillPath(path, g);
        painter.setPen(faces[size_t(k)].darker(160));
        painter.drawPath(path);
    }
    return image;
}

// A quiet page background: the page colour with soft diagonal lines in the accent colour.
QImage pageBackground(const TSkinPalette& p, int w, int h)
{
    QImage image = blank(w, h, p.page);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(w * 0.8, h * 0.1, w);
    glow.setColorAt(0, p.page.lighter(106));
    glow.setColorAt(1, p.page.darker(103));
    painter.fillRect(image.rect(), glow);
    QColor line = p.pageAccent;
    line.setAlpha(40);
    painter.setPen(QPen(line, 1));
    for (int x = -h; x < w; x += 24)
        painter.drawLine(x, h, x + h, 0);
    return image;
}

QImage header(const TSkinPalette& p, int w, int h)
{
    QImage image = blank(w, h);
    QPainter painter(&image);
    painter.fillRect(image.rect(), vertical(h, p.frameLight, p.frameDark));
    painter.setPen(p.frameLight.lighter(140));
    painter.drawLine(0, 0, w, 0);
    painter.setPen(p.frameDark.darker(130));
    painter.drawLine(0, h - 1, w, h - 1);
    return image;
}

QImage tab(const TSkinPalette& p, bool selected)
{
    const QColor face = selected ? p.page.lighter(108) : p.pageAccent.lighter(150);
    QImage image = blank(120, 24, face);
    QPainter painter(&image);
    painter.fillRect(image.rect(), vertical(24, face, selected ? face : face.darker(112)));
    return image;
}

} // namespace

const std::vector<TSkinPalette>& shippedSkins()
{
    static const std::vector<TSkinPalette> skins = {
        {QStringLiteral("2012"), QColor(38, 62, 104), QColor(96, 132, 186), QColor(236, 240, 247), QColor(96, 132, 186),
            QColor(214, 224, 240), QColor(250, 170, 60), QColor(240, 244, 252)},
        {QStringLiteral("Vista"), QColor(28, 84, 72), QColor(88, 160, 138), QColor(238, 246, 240), QColor(70, 150, 120),
            QColor(212, 236, 222), QColor(238, 120, 80), QColor(246, 252, 248)},
    };
    return skins;
}

std::vector<TArtworkFile> skinFiles(const TSkinPalette& p)
{
    return {
        {QStringLiteral("Minimize.JPG"), windowButton(p, '_')},
        {QStringLiteral("X.JPG"), windowButton(p, 'x')},
        {QStringLiteral("Maximize.JPG"), windowButton(p, 'o')},
        {QStringLiteral("Menu.JPG"), menuPicture(p, false)},
        {QStringLiteral("MenuTop.JPG"), menuPicture(p, true)},
        {QStringLiteral("ArrowUp.Bmp"), arrow(p, true)},
        {QStringLiteral("ArrowDown.Bmp"), arrow(p, false)},
        {QStringLiteral("Left.JPG"), edge(p, 30, 600, false, true)},
        {QStringLiteral("Right.JPG"), edge(p, 180, 1000, false, false)},
        {QStringLiteral("Top.JPG"), edge(p, 1000, 30, true, true)},
        {QStringLiteral("Down.JPG"), edge(p, 1000, 30, true, false)},
        {QStringLiteral("TopLeft.JPG"), corner(p, 100, 100, true, true)},
        {QStringLiteral("TopRight.JPG"), logoCorner(p, 250, 100)},
        {QStringLiteral("DownLeft.JPG"), corner(p, 100, 100, false, true)},
        {QStringLiteral("DownRight.JPG"), corner(p, 250, 100, false, false)},
        {QStringLiteral("Buttons.Bmp"), categoryButtons(p)},
        {QStringLiteral("Background.bmp"), pageBackground(p, 400, 300)},
        {QStringLiteral("BackgroundReminder.bmp"), pageBackground(p, 300, 300)},
        {QStringLiteral("BackgroundReminderHeader.bmp"), header(p, 300, 64)},
        {QStringLiteral("Tab.bmp"), tab(p, false)},
        {QStringLiteral("TabSelected.bmp"), tab(p, true)},
    };
}
