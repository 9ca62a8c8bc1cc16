#include "program/pages/FrameZones.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameZones, PointsOfALargeFrameIncludingTheBoundaries)
{
    const QSize frame(300, 200);
    struct Case {
        QPoint pos;
        int zone;
    };
    const Case cases[] = {
        // 22 from the right edge is still near it; 22 from the left edge is not
        {{278, 100}, ZONE_RIGHT},
        {{22, 100}, ZONE_INSIDE},
        {{10, 10}, ZONE_TOP_LEFT},
        {{10, 190}, ZONE_BOTTOM_LEFT},
        {{290, 10}, ZONE_TOP_RIGHT},
        {{290, 190}, ZONE_BOTTOM_RIGHT},
        {{150, 10}, ZONE_TOP},
        {{150, 190}, ZONE_BOTTOM},
        {{10, 100}, ZONE_LEFT},
        {{150, 100}, ZONE_INSIDE},
        // the left and top edges reach 20 pixels in, the bottom 20 and the right 25
        {{20, 100}, ZONE_LEFT},
        {{21, 100}, ZONE_INSIDE},
        {{150, 20}, ZONE_TOP},
        {{150, 21}, ZONE_INSIDE},
        {{150, 180}, ZONE_BOTTOM},
        {{150, 179}, ZONE_INSIDE},
        {{275, 100}, ZONE_RIGHT},
        {{274, 100}, ZONE_INSIDE},
        {{20, 20}, ZONE_TOP_LEFT},
        {{275, 180}, ZONE_BOTTOM_RIGHT},
        // outside the frame
        {{-1, 100}, ZONE_OUTSIDE},
        {{150, -1}, ZONE_OUTSIDE},
        {{300, 100}, ZONE_OUTSIDE},
        {{150, 200}, ZONE_OUTSIDE},
        {{0, 0}, ZONE_TOP_LEFT},
        {{299, 199}, ZONE_BOTTOM_RIGHT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hitTestFrameZone(frame, c.pos), c.zone) << c.pos.x() << "," << c.pos.y();
}

TEST(FrameZones, ASmallFrameSizesFromItsLeftAndTop)
{
    // 40 x 30: every point is near a side edge and the top or the bottom; where both apply, left and top win
    const QSize frame(40, 30);
    EXPECT_EQ(hitTestFrameZone(frame, {18, 15}), ZONE_TOP_LEFT);
    EXPECT_EQ(hitTestFrameZone(frame, {25, 15}), ZONE_TOP_RIGHT);
    EXPECT_EQ(hitTestFrameZone(frame, {25, 25}), ZONE_BOTTOM_RIGHT);
    EXPECT_EQ(hitTestFrameZone(frame, {5, 29}), ZONE_BOTTOM_LEFT);
    // an empty frame has no inside
    EXPECT_EQ(hitTestFrameZone(QSize(0, 0), {0, 0}), ZONE_OUTSIDE);
}

TEST(FrameZones, CursorsOfTheZones)
{
    const Qt::CursorShape expected[]
        = {Qt::ArrowCursor, Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
            Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor, Qt::PointingHandCursor};
    for (int zone = 0; zone <= 9; ++zone)
        EXPECT_EQ(zoneCursor(zone), expected[zone]) << zone;
}

} // namespace

namespace {

TEST(WindowEdgeZones, ElevenPixelsDeepWithTheCornersFirst)
{
    const QSize window(800, 600);
    struct Case {
        QPoint pos;
        int zone;
    };
    const Case cases[] = {
        {{5, 595}, ZONE_BOTTOM_LEFT},
        {{790, 300}, ZONE_RIGHT},
        {{11, 300}, ZONE_INSIDE},
        {{10, 10}, ZONE_TOP_LEFT},
        {{799, 0}, ZONE_TOP_RIGHT},
        {{400, 589}, ZONE_INSIDE},
        {{400, 590}, ZONE_BOTTOM},
        {{10, 300}, ZONE_LEFT},
        {{400, 10}, ZONE_TOP},
        {{400, 11}, ZONE_INSIDE},
        {{789, 300}, ZONE_INSIDE},
        {{795, 595}, ZONE_BOTTOM_RIGHT},
        {{800, 300}, ZONE_OUTSIDE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hitTestWindowEdge(window, c.pos), c.zone) << c.pos.x() << "," << c.pos.y();
    // a window narrower than two zones: the bottom-left corner is tested before the bottom-right one
    EXPECT_EQ(hitTestWindowEdge(QSize(15, 15), {7, 7}), ZONE_BOTTOM_LEFT);
}

} // namespace
