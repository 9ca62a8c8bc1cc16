/*
 * Checks two window-geometry rules. sizedWindowGeometry turns a drag by delta in a frame zone into
 * a new rectangle whose moved edges stop at the minimum and maximum size. snappedWindowPosition
 * pulls a wanted top-left corner onto the edges of a work area when the window is within a
 * distance of them. Each rule is driven by a table of cases run in one loop. Rows are compared as
 * text and tagged with their description, so a failing row names itself and the remaining rows
 * still run.
 */
#include "pages/FrameZones.h"
#include "shell/WindowFrameRules.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Written out, so that a failure shows which value moved.
std::string text(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
        + std::to_string(r.height());
}

std::string text(QPoint p)
{
    return std::to_string(p.x()) + "," + std::to_string(p.y());
}

// A window at 100,100 of 400 x 300 (right edge 500, bottom 400), at least 200 x 150, at most 1000 x 800.
const QRect START(100, 100, 400, 300);
const QSize MINIMUM(200, 150);
const QSize MAXIMUM(1000, 800);

// One sizing row: zone is a ZONE_ value, delta is the movement applied to START, and maximum
// varies per row.
struct TSizingCase {
    const char* what;
    int zone;
    QPoint delta;
    QSize maximum;
    QRect expected;
};

// When a left or top edge hits a limit, the opposite edge stays put. Moving the left edge by +300
// would leave width 100, so width becomes 200 and x = 500 - 200 = 300. Moving it by -900 would
// give width 1300, so width becomes 1000 and x = 500 - 1000 = -500.
const TSizingCase SIZING[] = {
    {"right edge out", ZONE_RIGHT, {50, 0}, MAXIMUM, QRect(100, 100, 450, 300)},
    {"right edge ignores the vertical move", ZONE_RIGHT, {50, 70}, MAXIMUM, QRect(100, 100, 450, 300)},
    {"right edge stops at the minimum", ZONE_RIGHT, {-300, 0}, MAXIMUM, QRect(100, 100, 200, 300)},
    {"right edge stops at the maximum", ZONE_RIGHT, {1000, 0}, MAXIMUM, QRect(100, 100, 1000, 300)},
    {"left edge out keeps the right edge", ZONE_LEFT, {-50, 0}, MAXIMUM, QRect(50, 100, 450, 300)},
    {"left edge past the minimum stops, right edge stays", ZONE_LEFT, {300, 0}, MAXIMUM, QRect(300, 100, 200, 300)},
    {"left edge past the maximum stops, right edge stays", ZONE_LEFT, {-900, 0}, MAXIMUM, QRect(-500, 100, 1000, 300)},
    {"top edge in", ZONE_TOP, {0, 20}, MAXIMUM, QRect(100, 120, 400, 280)},
    {"top edge past the minimum stops, bottom stays", ZONE_TOP, {0, 500}, MAXIMUM, QRect(100, 250, 400, 150)},
    {"bottom edge out", ZONE_BOTTOM, {0, 50}, MAXIMUM, QRect(100, 100, 400, 350)},
    {"bottom edge stops at the maximum", ZONE_BOTTOM, {0, 900}, MAXIMUM, QRect(100, 100, 400, 800)},
    {"top-left corner", ZONE_TOP_LEFT, {-10, -20}, MAXIMUM, QRect(90, 80, 410, 320)},
    {"top-right corner", ZONE_TOP_RIGHT, {10, -20}, MAXIMUM, QRect(100, 80, 410, 320)},
    {"bottom-left corner", ZONE_BOTTOM_LEFT, {-10, 20}, MAXIMUM, QRect(90, 100, 410, 320)},
    {"bottom-right corner", ZONE_BOTTOM_RIGHT, {10, 20}, MAXIMUM, QRect(100, 100, 410, 320)},
    {"inside sizes nothing", ZONE_INSIDE, {10, 20}, MAXIMUM, START},
    {"outside sizes nothing", ZONE_OUTSIDE, {10, 20}, MAXIMUM, START},
    {"a maximum below the minimum counts as the minimum", ZONE_RIGHT, {50, 0}, QSize(100, 100),
        QRect(100, 100, 200, 300)},
};

TEST(WindowFrameRulesTest, SizingMovesOnlyTheEdgesOfTheZone)
{
    for (const TSizingCase& c : SIZING)
        EXPECT_EQ(text(sizedWindowGeometry(c.zone, START, c.delta, MINIMUM, c.maximum)), text(c.expected)) << c.what;
}

// A work area below a 30-pixel panel: 0..1600 across, 30..1200 down.
const QRect WORK_AREA(0, 30, 1600, 1170);

// One snapping row: size gives the window's right and bottom edges, distance is the snapping reach
// in pixels, and an empty workArea turns snapping off.
struct TSnapCase {
    const char* what;
    QPoint wanted;
    QSize size;
    QRect workArea;
    int distance;
    QPoint expected;
};

// The right and bottom edges snap too: 1192 + 400 = 1592 lies 8 from 1600, so x becomes 1200,
// while 1211 + 400 = 1611 is 11 away and stays. The reach is inclusive: 10 snaps, 11 does not.
const TSnapCase SNAPS[] = {
    {"far from every edge", {500, 500}, {400, 300}, WORK_AREA, 10, {500, 500}},
    {"near the left edge", {8, 500}, {400, 300}, WORK_AREA, 10, {0, 500}},
    {"exactly the distance from the left edge", {10, 500}, {400, 300}, WORK_AREA, 10, {0, 500}},
    {"one pixel beyond the distance", {11, 500}, {400, 300}, WORK_AREA, 10, {11, 500}},
    {"slightly past the left edge", {-7, 500}, {400, 300}, WORK_AREA, 10, {0, 500}},
    {"right edge near the area's right", {1192, 500}, {400, 300}, WORK_AREA, 10, {1200, 500}},
    {"right edge beyond the distance", {1211, 500}, {400, 300}, WORK_AREA, 10, {1211, 500}},
    {"near the top below the panel", {500, 35}, {400, 300}, WORK_AREA, 10, {500, 30}},
    {"bottom edge near the area's bottom", {500, 895}, {400, 300}, WORK_AREA, 10, {500, 900}},
    {"a corner snaps on both axes", {5, 38}, {400, 300}, WORK_AREA, 10, {0, 30}},
    {"near both sides: the left edge wins", {3, 500}, {1595, 300}, WORK_AREA, 10, {0, 500}},
    {"a distance of 0 snaps only when on the edge", {1, 500}, {400, 300}, WORK_AREA, 0, {1, 500}},
    {"no work area: no snapping", {8, 35}, {400, 300}, QRect(), 10, {8, 35}},
    {"a second screen's work area", {1605, 3}, {400, 300}, QRect(1600, 0, 1280, 1024), 10, {1600, 0}},
};

TEST(WindowFrameRulesTest, MovingSnapsToTheWorkAreaEdges)
{
    for (const TSnapCase& c : SNAPS)
        EXPECT_EQ(text(snappedWindowPosition(c.wanted, c.size, c.workArea, c.distance)), text(c.expected)) << c.what;
    // When the distance is left out it defaults to ten, so a window 7 pixels from the left edge
    // still snaps to 0.
    EXPECT_EQ(text(snappedWindowPosition({7, 500}, {400, 300}, WORK_AREA)), "0,500") << "ten pixels by default";
}

} // namespace
