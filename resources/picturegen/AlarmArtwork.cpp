// The alarm popup's pictures: its frame (a single border with a caption strip), its two backgrounds (an
// alarm clock, or circling arrows for a repetition) and its OK button in the normal, hot and pressed looks. Every mark
// is a drawn shape, never a font's glyph, so the pictures look the same on every machine.
#include "Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace {

constexpr int POPUP_WIDTH = 392;
constexpr int POPUP_HEIGHT = 165;
constexpr int FRAME_WIDTH = 400;
constexpr int FRAME_HEIGHT = 210;
constexpr int FRAME_BORDER = 4;
constexpr int OK_WIDTH = 66;
constexpr int OK_HEIGHT = 23;

// The card behind the texts: light, with a band under the title line and a strip at the left for the
// symbol; the texts start 100 pixels from the left.
QImage popupCard(const QColor& accent)
{
    QImage image(POPUP_WIDTH, POPUP_HEIGHT, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, POPUP_HEIGHT);
    ground.setColorAt(0, QColor(252, 252, 252));
    ground.setColorAt(1, QColor(232, 234, 238));
    p.fillRect(image.rect(), ground);

    QLinearGradient strip(0, 0, 92, 0);
    strip.setColorAt(0, accent.lighter(160));
    strip.setColorAt(1, accent.lighter(185));
    p.fillRect(QRect(0, 0, 92, POPUP_HEIGHT), strip);
    p.setPen(QPen(accent.lighter(130), 1));
    p.drawLine(QPointF(92.5, 0), QPointF(92.5, POPUP_HEIGHT));

    QLinearGradient band(0, 0, 0, 29);
    band.setColorAt(0, accent.lighter(175));
    band.setColorAt(1, accent.lighter(195));
    p.fillRect(QRect(93, 0, POPUP_WIDTH - 93, 29), band);
    p.setPen(QPen(accent.lighter(140), 1));
    p.drawLine(QPointF(93, 29.5), QPointF(POPUP_WIDTH, 29.5));

    p.setPen(QPen(accent.darker(120), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, POPUP_WIDTH - 1, POPUP_HEIGHT - 1));
    return image;
}

void alarmClock(QPainter& p, QPointF centre)
{
    const QColor rim(170, 50, 40);
    // Bells and feet first, the face over them.
    p.setPen(Qt::NoPen);
    p.setBrush(rim);
    for (int side : {-1, 1}) {
        p.save();
        p.translate(centre + QPointF(side * 21, -21));
        p.rotate(side * 40);
        p.drawChord(QRectF(-12, -8, 24, 16), 0, 180 * 16);
        p.restore();
        p.setPen(QPen(rim, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(centre + QPointF(side * 15, 20), centre + QPointF(side * 22, 30));
        p.setPen(Qt::NoPen);
    }
    QRadialGradient face(centre - QPointF(8, 8), 34);
    face.setColorAt(0, Qt::white);
    face.setColorAt(1, QColor(236, 236, 240));
    p.setBrush(face);
    p.setPen(QPen(rim, 5));
    p.drawEllipse(centre, 26, 26);
    p.setPen(QPen(QColor(80, 80, 90), 2, Qt::SolidLine, Qt::RoundCap));
    for (int hour = 0; hour < 12; ++hour) {
        const double a = hour * M_PI / 6;
        const QPointF dir(std::sin(a), -std::cos(a));
        p.drawLine(centre + dir * 19, centre + dir * 22);
    }
    p.setPen(QPen(QColor(40, 40, 50), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, centre + QPointF(0, -15));
    p.drawLine(centre, centre + QPointF(10, 5));
    p.setPen(Qt::NoPen);
    p.setBrush(rim);
    p.drawEllipse(centre, 3, 3);
}

void circlingArrows(QPainter& p, QPointF centre)
{
    const QColor blue(40, 110, 200);
    const QRectF ring(centre.x() - 24, centre.y() - 24, 48, 48);
    p.setPen(QPen(blue, 7, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(ring, 20 * 16, 140 * 16);
    p.drawArc(ring, 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    // The arrow heads at the arcs' ends, pointing on round the circle.
    for (double degrees : {160.0, 340.0}) {
        const double a = degrees * M_PI / 180;
        const QPointF tip = centre + QPointF(std::cos(a), -std::sin(a)) * 24;
        const QPointF along(std::sin(a), std::cos(a)); // direction of travel, counter-clockwise on screen
        const QPointF across(std::cos(a), -std::sin(a));
        p.drawPolygon(QPolygonF({tip + along * 10, tip - across * 10, tip + across * 10}));
    }
}

// "OK" as strokes: a ring and a K, centred in the button.
void okMark(QPainter& p, QPointF offset, const QColor& ink)
{
    p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF o = offset + QPointF(OK_WIDTH / 2.0 - 12, OK_HEIGHT / 2.0);
    p.drawEllipse(o + QPointF(4.5, 0), 5, 6.5);
    const QPointF k = o + QPointF(14, -6.5);
    p.drawLine(k, k + QPointF(0, 13));
    p.drawLine(k + QPointF(8, 0), k + QPointF(0.5, 7));
    p.drawLine(k + QPointF(3, 4.5), k + QPointF(8.5, 13));
}

QImage okButton(int look)
{
    QImage image(OK_WIDTH, OK_HEIGHT, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = look == 0 ? QColor(70, 120, 190) : look == 1 ? QColor(95, 150, 225) : QColor(45, 85, 145);
    QLinearGradient g(0, 0, 0, OK_HEIGHT);
    g.setColorAt(0, look == 2 ? base : base.lighter(135));
    g.setColorAt(1, look == 2 ? base.lighter(120) : base);
    p.setBrush(g);
    p.setPen(QPen(base.darker(150), 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, OK_WIDTH - 1, OK_HEIGHT - 1), 5, 5);
    okMark(p, look == 2 ? QPointF(1, 1) : QPointF(0, 0), Qt::white);
    return image;
}

QImage withSymbol(const QColor& accent, void (*symbol)(QPainter&, QPointF))
{
    QImage image = popupCard(accent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    symbol(p, QPointF(46, 72));
    return image;
}

// The window around the client area: a border on every side and the caption strip above.
QImage popupFrame()
{
    QImage image(FRAME_WIDTH, FRAME_HEIGHT, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    const QColor dark(52, 74, 104);
    QLinearGradient caption(0, 0, 0, FRAME_HEIGHT - POPUP_HEIGHT - FRAME_BORDER);
    caption.setColorAt(0, QColor(96, 128, 170));
    caption.setColorAt(1, QColor(66, 96, 138));
    p.fillRect(image.rect(), caption);
    p.fillRect(QRect(0, FRAME_HEIGHT - POPUP_HEIGHT - FRAME_BORDER, FRAME_WIDTH, POPUP_HEIGHT + FRAME_BORDER),
        QColor(66, 96, 138));
    p.setPen(dark);
    p.drawRect(QRect(0, 0, FRAME_WIDTH - 1, FRAME_HEIGHT - 1));
    p.setPen(QColor(140, 168, 205));
    p.drawLine(1, 1, FRAME_WIDTH - 2, 1);
    return image;
}

} // namespace

std::vector<TArtworkFile> alarmFiles()
{
    return {
        {QStringLiteral("AlarmFrame.png"), popupFrame()},
        {QStringLiteral("AlarmBackground.png"), withSymbol(QColor(200, 90, 60), alarmClock)},
        {QStringLiteral("AlarmRepetitionBackground.png"), withSymbol(QColor(60, 120, 200), circlingArrows)},
        {QStringLiteral("AlarmOK.png"), okButton(0)},
        {QStringLiteral("AlarmOKHot.png"), okButton(1)},
        {QStringLiteral("AlarmOKPressed.png"), okButton(2)},
    };
}
