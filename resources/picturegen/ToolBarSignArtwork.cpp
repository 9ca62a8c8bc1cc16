// The tool buttons' tiles: a rounded, shaded tile with a white sign. Letters and symbols are drawn as
// shapes of their own, so no sign depends on a font being installed where the pictures are made.
#include "Artwork.h"
#include "shared/ToolBarSigns.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace {

// ---- Letters: centre lines in a box one cap height tall (y 0 at the top, 1 on the base line). ----

// m is half the stroke width, so bars keep inside the box.
using TStrokes = std::function<void(QPainterPath& strokes, QPainterPath& dots, double m)>;

// One entry of the letter table. body is the width of the strokes in cap-height units, and
// textShape advances by it plus two bearings, or by the stroke width when body is 0.
struct TLetter {
    double body; // width of the strokes' box
    TStrokes draw;
};

// Each call starts its own sub-path, so the stroker does not join this line to what came before.
void line(QPainterPath& p, double x1, double y1, double x2, double y2)
{
    p.moveTo(x1, y1);
    p.lineTo(x2, y2);
}

// The table is built once, on first use. Each lambda draws centre lines in the box, pulled in by m
// wherever a stroke's edge would otherwise leave it. Strokes reaching -0.05 or 1.05 overshoot so
// that textShape's clip cuts them flat.
const std::map<char, TLetter>& letters()
{
    static const std::map<char, TLetter> table = {
        {'A',
            {0.76,
                [](QPainterPath& p, QPainterPath&, double) {
                    // Both diagonals overshoot the top and the base; the cross bar sits at y 0.7.
                    p.moveTo(0, 1.05);
                    p.lineTo(0.38, -0.05);
                    p.lineTo(0.76, 1.05);
                    line(p, 0.15, 0.7, 0.61, 0.7);
                }}},
        {'B',
            {0.74,
                [](QPainterPath& p, QPainterPath&, double m) {
                    // The stem comes first, then two bowls that meet it at y 0.47. Each bowl's
                    // outer edge is pulled in by m, so the stroke ends at the body width 0.74.
                    line(p, m, 0, m, 1);
                    p.moveTo(m, m);
                    p.lineTo(0.4, m);
                    p.cubicTo(0.6, m, 0.68 - m, 0.12, 0.68 - m, 0.25);
                    p.cubicTo(0.68 - m, 0.38, 0.6, 0.47, 0.4, 0.47);
                    p.lineTo(m, 0.47);
                    // The lower bowl starts a new sub-path at the join and is wider than the upper
                    // one, with 0.44 before its curve against 0.4.
                    p.moveTo(m, 0.47);
                    p.lineTo(0.44, 0.47);
                    p.cubicTo(0.64, 0.47, 0.74 - m, 0.58, 0.74 - m, 0.735);
                    p.cubicTo(0.74 - m, 0.89, 0.64, 1 - m, 0.44, 1 - m);
                    p.lineTo(m, 1 - m);
                }}},
        {'D',
            {0.78,
                [](QPainterPath& p, QPainterPath&, double m) {
                    line(p, m, 0, m, 1);
                    p.moveTo(m, m);
                    p.lineTo(0.32, m);
                    // A single bowl runs from the top to the base, its outer edge at 0.78 - m.
                    p.cubicTo(0.62, m, 0.78 - m, 0.2, 0.78 - m, 0.5);
                    p.cubicTo(0.78 - m, 0.8, 0.62, 1 - m, 0.32, 1 - m);
                    p.lineTo(m, 1 - m);
                }}},
        {'F',
            {0.6,
                [](QPainterPath& p, QPainterPath&, double m) {
                    line(p, m, 0, m, 1);
                    // The top arm sits at y m so its upper edge lies on the cap line; the middle
                    // arm is shorter and ends at 0.54.
                    line(p, m, m, 0.6, m);
                    line(p, m, 0.47, 0.54, 0.47);
                }}},
        {'I', {0, [](QPainterPath& p, QPainterPath&, double m) { line(p, m, 0, m, 1); }}},
        {'K',
            {0.7,
                [](QPainterPath& p, QPainterPath&, double m) {
                    line(p, m, 0, m, 1);
                    // The upper diagonal meets the stem at y 0.62, and the lower leg starts on it
                    // at (0.24, 0.43). Both overshoot so they are cut flat.
                    line(p, 0.72, -0.05, m, 0.62);
                    line(p, 0.24, 0.43, 0.74, 1.05);
                }}},
        {'N',
            {0.72,
                [](QPainterPath& p, QPainterPath&, double m) {
                    line(p, m, 1, m, 0);
                    // The diagonal overshoots both lines, so its ends are cut flat along the cap
                    // and base lines.
                    line(p, m, -0.05, 0.72 - m, 1.05);
                    line(p, 0.72 - m, 1, 0.72 - m, 0);
                }}},
        {'P',
            {0.64,
                [](QPainterPath& p, QPainterPath&, double m) {
                    line(p, m, 0, m, 1);
                    p.moveTo(m, m);
                    p.lineTo(0.36, m);
                    // The bowl spans from the top down to 0.54 - m, with its outer edge at 0.64 -
                    // m.
                    p.cubicTo(0.56, m, 0.64 - m, 0.12, 0.64 - m, 0.27);
                    p.cubicTo(0.64 - m, 0.42, 0.56, 0.54 - m, 0.36, 0.54 - m);
                    p.lineTo(m, 0.54 - m);
                }}},
        {'S',
            {0.66,
                [](QPainterPath& p, QPainterPath&, double m) {
                    // One curve runs from the upper terminal at (0.63, 0.14), round both bowls, to
                    // the lower terminal at (0.02, 0.86), crossing near the middle at y 0.5.
                    p.moveTo(0.63, 0.14);
                    p.cubicTo(0.55, m + 0.02, 0.45, m, 0.34, m);
                    p.cubicTo(0.16, m, m + 0.02, 0.1, m + 0.02, 0.26);
                    p.cubicTo(m + 0.02, 0.42, 0.16, 0.46, 0.33, 0.5);
                    p.cubicTo(0.52, 0.54, 0.66 - m, 0.6, 0.66 - m, 0.74);
                    p.cubicTo(0.66 - m, 0.9, 0.52, 1 - m, 0.33, 1 - m);
                    p.cubicTo(0.2, 1 - m, 0.08, 0.96, 0.02, 0.86);
                }}},
        {'T',
            {0.7,
                [](QPainterPath& p, QPainterPath&, double m) {
                    // The bar sits at y m so its top edge lies on the cap line; the stem runs down
                    // the middle at 0.35.
                    line(p, 0, m, 0.7, m);
                    line(p, 0.35, 0, 0.35, 1);
                }}},
        {'U',
            {0.74,
                [](QPainterPath& p, QPainterPath&, double m) {
                    // Both sides run straight from the cap line down to 0.62, then one curve
                    // closes the bottom at 1 - m.
                    p.moveTo(m, 0);
                    p.lineTo(m, 0.62);
                    p.cubicTo(m, 0.88, 0.2, 1 - m, 0.37, 1 - m);
                    p.cubicTo(0.54, 1 - m, 0.74 - m, 0.88, 0.74 - m, 0.62);
                    p.lineTo(0.74 - m, 0);
                }}},
        {'Z',
            {0.68,
                [](QPainterPath& p, QPainterPath&, double m) {
                    // A single open path of top bar, diagonal and bottom bar, so the stroker
                    // mitres both corners.
                    p.moveTo(0.05, m);
                    p.lineTo(0.66 - m, m);
                    p.lineTo(0.02 + m, 1 - m);
                    p.lineTo(0.68, 1 - m);
                }}},
        {'i',
            {0,
                [](QPainterPath& p, QPainterPath& dots, double m) {
                    line(p, m, 0.3, m, 1);
                    // The dot is a filled square, 2m wide, on the cap line, above the stem's top
                    // at 0.3. Being in dots, it is not stroked.
                    dots.addRect(0, 0, 2 * m, 2 * m);
                }}},
        {'?',
            {0.58,
                [](QPainterPath& p, QPainterPath& dots, double m) {
                    p.moveTo(0.03, 0.2);
                    p.cubicTo(0.08, 0.07, 0.18, m, 0.31, m);
                    p.cubicTo(0.47, m, 0.58 - m, 0.1, 0.58 - m, 0.24);
                    p.cubicTo(0.58 - m, 0.42, 0.3, 0.46, 0.3, 0.62);
                    p.lineTo(0.3, 0.74);
                    // The dot is a filled square of stroke width, centred under the stem at x 0.3
                    // and resting on the base line.
                    dots.addRect(0.3 - m, 1 - 2 * m, 2 * m, 2 * m);
                }}},
        {'1',
            {0.56,
                [](QPainterPath& p, QPainterPath&, double m) {
                    // A stem, a flag from its top down to (0.04, 0.2), and a foot along the base.
                    line(p, 0.3, 0, 0.3, 1);
                    line(p, 0.3, m, 0.04, 0.2);
                    line(p, 0.04, 1 - m, 0.56, 1 - m);
                }}},
        {'3',
            {0.64,
                [](QPainterPath& p, QPainterPath&, double m) {
                    // Two arcs meet at (0.28, 0.46), and the second starts a new sub-path there.
                    p.moveTo(0.04, 0.13);
                    p.cubicTo(0.12, 0.04, 0.22, m, 0.33, m);
                    p.cubicTo(0.5, m, 0.6 - m, 0.1, 0.6 - m, 0.24);
                    p.cubicTo(0.6 - m, 0.38, 0.48, 0.46, 0.28, 0.46);
                    p.moveTo(0.28, 0.46);
                    p.cubicTo(0.5, 0.46, 0.64 - m, 0.56, 0.64 - m, 0.72);
                    p.cubicTo(0.64 - m, 0.9, 0.5, 1 - m, 0.32, 1 - m);
                    p.cubicTo(0.2, 1 - m, 0.08, 0.96, 0.02, 0.88);
                }}},
        {'+',
            {0.62,
                [](QPainterPath& p, QPainterPath&, double) {
                    // Both arms are 0.62 long and cross at (0.31, 0.55), below the box's middle.
                    line(p, 0, 0.55, 0.62, 0.55);
                    line(p, 0.31, 0.24, 0.31, 0.86);
                }}},
        {'-', {0.34, [](QPainterPath& p, QPainterPath&, double) { line(p, 0, 0.62, 0.34, 0.62); }}},
    };
    return table;
}

struct TTextLook {
    // The defaults give bold, upright text with no lines. letter() uses them as they are, and
    // symbol() sets only bold.
    bool bold = true, italic = false, underline = false, strikeOut = false;
};

// The outline of text in cap-height units, its left edge at 0; width is its advance. Underline and
// strike-out are at least minLine thick.
QPainterPath textShape(const QString& text, const TTextLook& look, double minLine, double& width)
{
    // Stroke width is in cap heights: 0.21 bold or 0.135 plain, with m its half. Each letter gets
    // a 0.1 bearing on both sides.
    const double stroke = look.bold ? 0.21 : 0.135, m = stroke / 2, bearing = 0.1;
    QPainterPathStroker stroker;
    stroker.setWidth(stroke);
    // Flat caps end a stroke exactly at its end point, so the inset by m keeps bars inside the
    // box; mitre joins keep corners square.
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    QPainterPath shape;
    // Winding fill makes overlapping strokes and letters add up instead of cancelling into holes.
    shape.setFillRule(Qt::WindingFill);
    double x = 0;
    for (QChar c : text) {
        // The lookup uses the character's code as a char. A character with no entry throws
        // std::logic_error rather than leaving a gap.
        const auto it = letters().find(char(c.unicode()));
        if (it == letters().end())
            throw std::logic_error("no shape for a tool-bar letter");
        QPainterPath strokes, dots;
        it->second.draw(strokes, dots, m);
        // The stroker turns the centre lines into a filled outline of the stroke width.
        QPainterPath glyph = stroker.createStroke(strokes);
        glyph.setFillRule(Qt::WindingFill);
        QPainterPath box;
        box.addRect(-1, 0, 3, 1); // diagonal strokes end flat on the base and cap lines
        // The box rectangle spans x from -1 to 2, wide enough for every letter body here, and cuts
        // each stroke at y 0 and 1. The dots are added afterwards, so they are not clipped.
        glyph = glyph.intersected(box).united(dots);
        shape.addPath(glyph.translated(x + bearing, 0));
        // A worked example in bold: 'A' advances 0.76 + 0.2 = 0.96, and 'I', whose body is 0,
        // advances max(0, 0.21) + 0.2 = 0.41. So "AZ" ends at 0.96 + 0.88 = 1.84.
        x += std::max(it->second.body, 2 * m) + 2 * bearing;
    }
    // The width includes the last letter's trailing bearing.
    width = x;
    if (look.italic)
        shape = QTransform(1, 0, -0.2, 1, 0.2, 0).map(shape);
    // Lines are 0.12 thick in bold and 0.1 plain, raised to minLine. They are added after the
    // shear, so they stay upright and span the unsheared width.
    const double line = std::max(look.bold ? 0.12 : 0.1, minLine);
    if (look.underline)
        shape.addRect(0, 1.14, width, line);
    if (look.strikeOut)
        shape.addRect(0, 0.5 - line / 2, width, line);
    return shape;
}

// ---- Symbols: shapes in a unit box, the strokes of width STROKE. ----

constexpr double STROKE = 0.13;

using TSymbol = std::function<void(QPainterPath& strokes, QPainterPath& fills)>;

QPolygonF arrowHead(QPointF tip, QPointF direction, double size)
{
    // direction is normalised to d, with n at right angles to it. The point lies 0.2 of size
    // beyond tip, and the base lies a full size behind it, 1.2 of size wide.
    const double length = std::hypot(direction.x(), direction.y());
    const QPointF d = direction / length, n(-d.y(), d.x());
    return QPolygonF({tip + d * size * 0.2, tip - d * size + n * size * 0.6, tip - d * size - n * size * 0.6});
}

// An arc of a circle (angles counter-clockwise from three o'clock) with a head at its end.
void arcArrow(QPainterPath& strokes, QPainterPath& fills, QPointF centre, double r, double start, double sweep)
{
    const QRectF circle(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    // arcMoveTo puts the pen at the start angle without drawing a line from any earlier point.
    strokes.arcMoveTo(circle, start);
    strokes.arcTo(circle, start, sweep);
    const double end = (start + sweep) * M_PI / 180;
    // This is the point on the circle at the end angle; the sine is negated because y grows
    // downwards.
    const QPointF tip = centre + QPointF(std::cos(end), -std::sin(end)) * r;
    // along is the tangent in the arc's direction of travel: the derivative of (cos, -sin) for a
    // positive sweep, or its reverse for a negative one. For undo, an end at 180 degrees gives tip
    // (0.14, 0.66) and along (0, 1), so the head points down.
    const QPointF along = sweep > 0 ? QPointF(-std::sin(end), -std::cos(end)) : QPointF(std::sin(end), std::cos(end));
    // The head is placed 0.12 past the arc's end with a size of 0.32, so its base lies 0.2 behind
    // the end and covers the stroke's flat end.
    fills.addPolygon(arrowHead(tip + along * 0.12, along, 0.32));
}

void straightArrow(QPainterPath& strokes, QPainterPath& fills, QPointF from, QPointF to, bool bothEnds)
{
    const QPointF d = to - from, unit = d / std::hypot(d.x(), d.y());
    strokes.moveTo(from + (bothEnds ? unit * 0.15 : QPointF()));
    // The stroke stops 0.15 short of each headed end. With a head of size 0.28 its base lies 0.28
    // back, so the cut end is hidden under the head.
    strokes.lineTo(to - unit * 0.15);
    fills.addPolygon(arrowHead(to, d, 0.28));
    if (bothEnds)
        fills.addPolygon(arrowHead(from, -d, 0.28));
}

void threeLines(QPainterPath& strokes, double left, double right)
{
    // Three lines at y 0.2, 0.5 and 0.8, running from left to right.
    for (double y : {0.2, 0.5, 0.8})
        line(strokes, left, y, right, y);
}

void ringAt(QPainterPath& p, QPointF centre, double r)
{
    // The ellipse is added to strokes as a closed centre line, so the stroker turns it into a
    // ring.
    p.addEllipse(centre, r, r);
}

const std::map<QString, TSymbol>& symbols()
{
    // The table is built once. Each entry draws in the unit box, putting centre lines into strokes
    // and solid shapes into fills; signShape then strokes the first and unites it with the second.
    static const std::map<QString, TSymbol> table = {
        {QStringLiteral("lines"), [](QPainterPath& s, QPainterPath&) { threeLines(s, 0.05, 0.95); }},
        {QStringLiteral("bars"),
            [](QPainterPath&, QPainterPath& f) {
                // Three solid bars, each 0.22 tall, with 0.13 gaps between them.
                for (double y : {0.04, 0.39, 0.74})
                    f.addRect(0.02, y, 0.96, 0.22);
            }},
        {QStringLiteral("alarmClock"),
            [](QPainterPath& s, QPainterPath& f) {
                // A ring with two hands from its centre, two filled discs at the top corners, and
                // two short feet below.
                ringAt(s, {0.5, 0.56}, 0.34);
                line(s, 0.5, 0.56, 0.5, 0.36);
                line(s, 0.5, 0.56, 0.65, 0.63);
                f.addEllipse(QPointF(0.16, 0.16), 0.13, 0.13);
                f.addEllipse(QPointF(0.84, 0.16), 0.13, 0.13);
                line(s, 0.3, 0.84, 0.18, 0.98);
                line(s, 0.7, 0.84, 0.82, 0.98);
            }},
        {QStringLiteral("grid"),
            [](QPainterPath& s, QPainterPath&) {
                // The outer square plus two lines each way, at 0.35 and 0.65, make a
                // three-by-three grid.
                s.addRect(0.05, 0.05, 0.9, 0.9);
                for (double k : {0.35, 0.65}) {
                    line(s, k, 0.05, k, 0.95);
                    line(s, 0.05, k, 0.95, k);
                }
            }},
        {QStringLiteral("clockwise"),
            [](QPainterPath& s, QPainterPath& f) {
                // The arc starts at 70 degrees and sweeps 310 clockwise, ending at 120, which
                // leaves a 50-degree gap near the top for the head.
                arcArrow(s, f, {0.5, 0.54}, 0.38, 70, -310);
            }},
        {QStringLiteral("gear"),
            [](QPainterPath&, QPainterPath& f) {
                QPainterPath body;
                body.addEllipse(QPointF(0.5, 0.5), 0.34, 0.34);
                // Eight teeth, 45 degrees apart. Each 0.18-wide rectangle reaches from 0.49 to
                // 0.29 from the centre, so it overlaps the 0.34 body and merges with it.
                for (int k = 0; k < 8; ++k) {
                    QPainterPath tooth;
                    tooth.addRect(-0.09, -0.49, 0.18, 0.2);
                    body = body.united(QTransform().translate(0.5, 0.5).rotate(45 * k).map(tooth));
                }
                QPainterPath hole;
                hole.addEllipse(QPointF(0.5, 0.5), 0.14, 0.14);
                // The hole is cut out of the merged outline, so the tile colour shows through it.
                f.addPath(body.subtracted(hole));
            }},
        {QStringLiteral("halfCircle"),
            [](QPainterPath& s, QPainterPath& f) {
                ringAt(s, {0.5, 0.5}, 0.42);
                f.moveTo(0.5, 0.5);
                // This fills the left half: from the top at 90 degrees, counter-clockwise through
                // 180, to the bottom, on the ring's own radius of 0.42.
                f.arcTo(QRectF(0.08, 0.08, 0.84, 0.84), 90, 180);
                f.closeSubpath();
            }},
        {QStringLiteral("diagonalUp"),
            [](QPainterPath& s, QPainterPath& f) {
                // Both ends get heads.
                straightArrow(s, f, {0.1, 0.9}, {0.9, 0.1}, true);
            }},
        {QStringLiteral("diagonalDown"),
            [](QPainterPath& s, QPainterPath& f) {
                straightArrow(s, f, {0.1, 0.1}, {0.9, 0.9}, true);
            }},
        {QStringLiteral("magnifier"),
            [](QPainterPath& s, QPainterPath& f) {
                ringAt(s, {0.4, 0.4}, 0.28);
                QPainterPath handle;
                handle.addRect(-0.08, 0, 0.16, 0.4);
                // The handle hangs down from the origin. It is rotated -45 degrees and moved to
                // (0.6, 0.6), a point on the ring, so it runs off to the lower right.
                f.addPath(QTransform().translate(0.6, 0.6).rotate(-45).map(handle));
            }},
        {QStringLiteral("undo"),
            [](QPainterPath& s, QPainterPath& f) {
                // Half a circle over the top, from 0 to 180 degrees, ending on the left with the
                // head pointing down.
                arcArrow(s, f, {0.5, 0.66}, 0.36, 0, 180);
            }},
        {QStringLiteral("redo"),
            [](QPainterPath& s, QPainterPath& f) {
                // The mirror of undo: from 180 back to 0, with the head ending on the right.
                arcArrow(s, f, {0.5, 0.66}, 0.36, 180, -180);
            }},
        {QStringLiteral("scissors"),
            [](QPainterPath& s, QPainterPath&) {
                ringAt(s, {0.24, 0.8}, 0.14);
                ringAt(s, {0.76, 0.8}, 0.14);
                // Two rings at the bottom, with blades crossing from their inner tops to the upper
                // corners.
                line(s, 0.33, 0.69, 0.74, 0.02);
                line(s, 0.67, 0.69, 0.26, 0.02);
            }},
        {QStringLiteral("shadowedSquare"),
            [](QPainterPath& s, QPainterPath& f) {
                s.addRect(0.08, 0.08, 0.66, 0.66);
                QPainterPath shadow, front;
                shadow.addRect(0.24, 0.24, 0.72, 0.72);
                front.addRect(0, 0, 0.82, 0.82);
                // The shadow rectangle minus the front square leaves an L-shaped band to the right
                // of and below the outlined square.
                f.addPath(shadow.subtracted(front));
            }},
        {QStringLiteral("clipboard"),
            [](QPainterPath& s, QPainterPath& f) {
                s.addRect(0.14, 0.12, 0.72, 0.84);
                // The clip is a filled block over the board's top edge, above three lines of text.
                f.addRect(0.34, 0.0, 0.32, 0.2);
                for (double y : {0.44, 0.62, 0.8})
                    line(s, 0.3, y, 0.7, y);
            }},
        {QStringLiteral("pencil"),
            [](QPainterPath&, QPainterPath& f) {
                QPainterPath pencil;
                pencil.addRect(0.3, 0.39, 0.66, 0.22);
                pencil.addPolygon(QPolygonF({QPointF(0.02, 0.5), QPointF(0.24, 0.39), QPointF(0.24, 0.61)}));
                pencil.closeSubpath();
                // Body and tip are laid out horizontally with the tip on the left, then turned -45
                // degrees about the box centre, so the tip points down to the left.
                f.addPath(QTransform().translate(0.5, 0.5).rotate(-45).translate(-0.5, -0.5).map(pencil));
            }},
        {QStringLiteral("framedSquare"),
            [](QPainterPath& s, QPainterPath& f) {
                s.addRect(0.06, 0.06, 0.88, 0.88);
                // An outlined frame with a solid square in its middle.
                f.addRect(0.28, 0.28, 0.44, 0.44);
            }},
        {QStringLiteral("infinity"),
            [](QPainterPath& s, QPainterPath&) {
                // Two loops meet at the centre (0.5, 0.5), each closed by a pair of curves.
                s.moveTo(0.5, 0.5);
                s.cubicTo(0.66, 0.24, 0.96, 0.26, 0.96, 0.5);
                s.cubicTo(0.96, 0.74, 0.66, 0.76, 0.5, 0.5);
                s.cubicTo(0.34, 0.24, 0.04, 0.26, 0.04, 0.5);
                s.cubicTo(0.04, 0.74, 0.34, 0.76, 0.5, 0.5);
            }},
        {QStringLiteral("bullet"), [](QPainterPath&, QPainterPath& f) { f.addEllipse(QPointF(0.5, 0.5), 0.18, 0.18); }},
        {QStringLiteral("tabRight"),
            [](QPainterPath& s, QPainterPath& f) {
                // The head's point reaches 0.78 + 0.056, which stays clear of the bar at x 0.92.
                straightArrow(s, f, {0.04, 0.5}, {0.78, 0.5}, false);
                line(s, 0.92, 0.15, 0.92, 0.85);
            }},
        {QStringLiteral("tabLeft"),
            [](QPainterPath& s, QPainterPath& f) {
                // The mirror of tabRight, with the bar on the left.
                straightArrow(s, f, {0.96, 0.5}, {0.22, 0.5}, false);
                line(s, 0.08, 0.15, 0.08, 0.85);
            }},
        {QStringLiteral("dottedSquare"),
            [](QPainterPath&, QPainterPath& f) {
                for (int k = 0; k < 5; ++k) {
                    // There are five positions, t = 0.04, 0.24, ... 0.84. The sides use only the
                    // middle three so the corner squares are not added twice, giving 16 squares in
                    // all.
                    const double t = 0.04 + k * 0.2;
                    f.addRect(t, 0.04, 0.12, 0.12);
                    f.addRect(t, 0.84, 0.12, 0.12);
                    if (k > 0 && k < 4) {
                        f.addRect(0.04, t, 0.12, 0.12);
                        f.addRect(0.84, t, 0.12, 0.12);
                    }
                }
            }},
        {QStringLiteral("upArrow"),
            [](QPainterPath& s, QPainterPath& f) {
                // A single head at the top of a full-height stem.
                straightArrow(s, f, {0.5, 0.98}, {0.5, 0.02}, false);
            }},
    };
    return table;
}

// ---- The tiles. ----

struct TSign {
    // text and symbol are alternatives. signShape uses symbol when it is not empty and the text
    // otherwise; an empty pair gives a bare tile.
    QString text;   // letters, drawn with the look below
    QString symbol; // or the name of a symbol
    // The base colour of the tile's gradient and of its outline.
    QColor tile;
    // For a symbol only bold counts, and it chooses the stroke width.
    TTextLook look;
};

const QColor BLUE(0x3A, 0x6E, 0xA5), GREEN(0x3C, 0x8D, 0x4F), GREY(0x6B, 0x72, 0x80), ORANGE(0xC8, 0x6A, 0x1D),
    RED(0xB0, 0x3A, 0x2E);

TSign letter(const char* text, QColor tile, TTextLook look = {})
{
    // With no symbol, signShape draws these letters; the default look is bold.
    return {QLatin1String(text), {}, tile, look};
}

TSign symbol(const char* name, QColor tile, bool bold = true)
{
    // {bold} sets only the first field, so italic and the lines keep their false defaults.
    return {{}, QLatin1String(name), tile, {bold}};
}

const std::map<QString, TSign>& signs()
{
    // These looks all have bold off. They are plain locals, copied into the static table when it
    // is first built.
    const TTextLook italic{false, true}, underline{false, false, true}, strikeOut{false, false, false, true};
    // Keyed by the names in TOOL_BAR_SIGN_NAMES. Some keys share a symbol, for example lines for
    // both the main menu and the left indent. StayOnTopOff and StayOnTopOn differ only in colour
    // and stroke weight.
    static const std::map<QString, TSign> table = {
        {QStringLiteral("Blank"), letter("", GREY)},
        {QStringLiteral("tbnOpenMainMenu"), symbol("lines", GREY)},
        {QStringLiteral("tbnSave"), letter("S", GREEN)},
        {QStringLiteral("tbnReminder"), symbol("alarmClock", BLUE)},
        {QStringLiteral("tbnCalendar"), letter("31", BLUE)},
        {QStringLiteral("tbnFreeformModeStart"), symbol("grid", ORANGE)},
        {QStringLiteral("tbnBackup"), symbol("clockwise", GREEN)},
        {QStringLiteral("tbnPrintPreview"), letter("P", GREY)},
        {QStringLiteral("tbnConfig"), symbol("gear", GREY)},
        {QStringLiteral("tbnSkins"), symbol("halfCircle", ORANGE)},
        {QStringLiteral("tbnFeldVergroessern"), symbol("diagonalUp", BLUE)},
        {QStringLiteral("tbnFeldVerkleinern"), symbol("diagonalDown", BLUE)},
        {QStringLiteral("tbnHelp"), letter("?", BLUE)},
        {QStringLiteral("tbnAboutCV"), letter("i", BLUE)},
        {QStringLiteral("tbnFind"), symbol("magnifier", GREY)},
        {QStringLiteral("tbnUndo"), symbol("undo", GREY)},
        {QStringLiteral("tbnRedo"), symbol("redo", GREY)},
        {QStringLiteral("tbnCut"), symbol("scissors", GREY)},
        {QStringLiteral("tbnCopy"), symbol("shadowedSquare", GREY)},
        {QStringLiteral("tbnPaste"), symbol("clipboard", GREY)},
        {QStringLiteral("tbnPasteTextOnly"), letter("T", GREY)},
        {QStringLiteral("tbnNormalize"), letter("N", GREY)},
        {QStringLiteral("tbnCopyFormat"), symbol("pencil", ORANGE)},
        {QStringLiteral("tbnBoldEnglish"), letter("B", GREY)},
        {QStringLiteral("tbnBoldGerman"), letter("F", GREY)},
        {QStringLiteral("tbnItalicEnglish"), letter("I", GREY, italic)},
        {QStringLiteral("tbnItalicGerman"), letter("K", GREY, italic)},
        {QStringLiteral("tbnUnderlined"), letter("U", GREY, underline)},
        {QStringLiteral("tbnStrikeoutEnglish"), letter("S", GREY, strikeOut)},
        {QStringLiteral("tbnStrikeoutGerman"), letter("D", GREY, strikeOut)},
        {QStringLiteral("tbnInsertDate"), letter("D", BLUE)},
        {QStringLiteral("tbnInsertImage"), symbol("framedSquare", BLUE)},
        {QStringLiteral("tbnInsertLink"), symbol("infinity", BLUE)},
        {QStringLiteral("tbnLeftIndent"), symbol("lines", GREY)},
        {QStringLiteral("tbnCenter"), symbol("bars", GREY)},
        {QStringLiteral("tbnBullets"), symbol("bullet", GREY)},
        {QStringLiteral("tbnIndent"), symbol("tabRight", GREY)},
        {QStringLiteral("tbnUnIndent"), symbol("tabLeft", GREY)},
        {QStringLiteral("tbnFontBigger"), letter("A+", GREY)},
        {QStringLiteral("tbnFontSmaller"), letter("A-", GREY)},
        {QStringLiteral("tbnSort"), letter("AZ", GREY)},
        {QStringLiteral("tbnSelectAll"), symbol("dottedSquare", GREY)},
        {QStringLiteral("StayOnTopOff"), symbol("upArrow", GREY, false)},
        {QStringLiteral("StayOnTopOn"), symbol("upArrow", RED)},
    };
    return table;
}

// The sign's shape placed on a tile of the given side.
QPainterPath signShape(const TSign& sign, int side)
{
    // A symbol name takes precedence over text.
    if (!sign.symbol.isEmpty()) {
        const auto it = symbols().find(sign.symbol);
        // A symbol name with no table entry throws std::logic_error.
        if (it == symbols().end())
            throw std::logic_error("no shape for a tool-bar symbol");
        QPainterPath strokes, fills;
        it->second(strokes, fills);
        QPainterPathStroker stroker;
        // The stroke is 0.13 of the box, or three quarters of that when bold is off.
        stroker.setWidth(sign.look.bold ? STROKE : STROKE * 0.75);
        stroker.setCapStyle(Qt::FlatCap);
        QPainterPath shape = stroker.createStroke(strokes);
        shape.setFillRule(Qt::WindingFill);
        shape = shape.united(fills); // keeps the holes of filled shapes
        // The unit box is scaled to 56% of the side and centred. For 16 pixels that gives a box of
        // 8.96 at an offset of 3.52 on both axes.
        const double box = side * 0.56;
        return QTransform().translate((side - box) / 2, (side - box) / 2).scale(box, box).map(shape);
    }
    // With neither symbol nor text the path is empty, so tile draws only the shaded face.
    if (sign.text.isEmpty())
        return {};
    // The letters' size and place as centred text of a sans face: the cap height about 0.73 of the size.
    const int pixelSize = side * (sign.text.size() > 1 ? 2 : 3) / 5;
    // This is integer arithmetic: one letter takes 3/5 of the side and more than one take 2/5. For
    // 16 pixels, "S" gets 48/5 = 9 with cap 6.57, and "31" gets 32/5 = 6 with cap 4.38.
    const double cap = pixelSize * 0.73;
    double width = 0;
    // At cap 6.57 the minimum is 0.152 cap units, which outweighs the plain look's 0.1.
    const QPainterPath shape = textShape(sign.text, sign.look, 1 / cap, width); // lines at least a pixel
    // This scales cap units to pixels and centres the advance width and the cap height on the
    // tile; an underline falls outside the centred box.
    return QTransform().translate((side - width * cap) / 2, (side - cap) / 2).scale(cap, cap).map(shape);
}

QImage tile(const TSign& sign, int side)
{
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    // The one-pixel inset lets the outline pen fit inside; the corner radius is a fifth of the
    // side, 3.2 for 16 pixels.
    outline.addRoundedRect(QRectF(1, 1, side - 2, side - 2), side / 5.0, side / 5.0);
    QLinearGradient shade(0, 0, 0, side);
    // The face shades from lighter(140) at the top to the plain tile colour at the bottom.
    shade.setColorAt(0, sign.tile.lighter(140));
    shade.setColorAt(1, sign.tile);
    painter.fillPath(outline, shade);
    painter.setPen(sign.tile.darker(140));
    painter.drawPath(outline);
    // The sign is drawn last, in white over the face and its outline.
    painter.fillPath(signShape(sign, side), Qt::white);
    return picture;
}

} // namespace

std::vector<TArtworkFile> toolBarSignFiles()
{
    std::vector<TArtworkFile> files;
    // There is one sheet per side. Each sheet is a single row of tiles, one per name in
    // TOOL_BAR_SIGN_NAMES order, with tile k starting at x = k * side.
    for (int side : TOOL_BAR_SIGN_SIDES) {
        QImage sheet(side * int(TOOL_BAR_SIGN_NAMES.size()), side, QImage::Format_ARGB32_Premultiplied);
        sheet.fill(Qt::transparent);
        QPainter painter(&sheet);
        for (size_t k = 0; k < TOOL_BAR_SIGN_NAMES.size(); ++k) {
            const auto it = signs().find(QLatin1String(TOOL_BAR_SIGN_NAMES[k]));
            // A listed name with no sign throws std::logic_error, naming the sign.
            if (it == signs().end())
                throw std::logic_error(std::string("no tool-bar sign drawn for ") + TOOL_BAR_SIGN_NAMES[k]);
            // Each tile is drawn afresh for this side, not scaled from another size.
            painter.drawImage(int(k) * side, 0, tile(it->second, side));
        }
        // Painting ends before the sheet is stored in the list.
        painter.end();
        files.push_back({QStringLiteral("ToolBarSigns%1.png").arg(side), sheet});
    }
    return files;
}
