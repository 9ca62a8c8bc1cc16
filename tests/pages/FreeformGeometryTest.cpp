#include "program/pages/FreeformGeometry.h"
#include "program/pages/FrameZones.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An 800 x 600 notebook: steps 4 and 3, field area 4, 45, 792 x 552, description offset 33.
const TLayoutGrid grid = computeGrid(800, 600);

std::string text(const TBounds& b)
{
    return std::to_string(b.left) + "," + std::to_string(b.top) + " " + std::to_string(b.width) + "x"
        + std::to_string(b.height);
}

TEST(FreeformGeometry, GridAndMinimumSizes)
{
    ASSERT_EQ(grid.gridStepX, 4.0);
    ASSERT_EQ(grid.gridStepY, 3.0);
    ASSERT_EQ(grid.fieldAreaTop, 45);
    ASSERT_EQ(grid.descriptionLineOffset, 33);
    EXPECT_EQ(minimumFieldWidth(grid), 92);
    EXPECT_EQ(minimumFieldHeight(grid), 63);
    EXPECT_EQ(frameAroundField(grid, {100, 201, 300, 150}, true), (TBounds{95, 163, 310, 193}));
    EXPECT_EQ(frameAroundField(grid, {100, 201, 300, 150}, false), (TBounds{95, 196, 310, 160}));
}

TEST(FreeformGeometry, DragLimitsFollowTheAreaAndTheNeighbours)
{
    EXPECT_EQ(computeDragLimits(grid, false, {}), (TDragLimits{43, -1, 801, 602}));
    // a shown description line keeps the frame lower
    EXPECT_EQ(computeDragLimits(grid, true, {}).top, 37);
    TFrameNeighbours n;
    n.left = TBounds{10, 100, 200, 100};
    n.upperField = TBounds{300, 50, 100, 80};
    n.right = TBounds{600, 100, 100, 100};
    n.below = TBounds{300, 400, 100, 100};
    // three grid steps minus the frame margin from each neighbour
    EXPECT_EQ(computeDragLimits(grid, false, n), (TDragLimits{134, 217, 593, 396}));
}

TEST(FreeformGeometry, DragSteps)
{
    const TDragLimits limits{40, 100, 700, 500};
    const TFrameEdges frame{200, 100, 400, 300};
    struct Case {
        TFrameEdges start;
        int zone;
        int dx;
        int dy;
        TFrameEdges expected;
    };
    const Case cases[] = {
        {frame, ZONE_LEFT, -50, 0, {150, 100, 400, 300}},
        {frame, ZONE_LEFT, -99, 0, {101, 100, 400, 300}},
        // a step that would reach the limit leaves the edge where it was
        {frame, ZONE_LEFT, -100, 0, frame},
        {frame, ZONE_RIGHT, 300, 0, frame},
        // an edge already beyond its limit is set onto it
        {{90, 100, 400, 300}, ZONE_LEFT, -1, 0, {100, 100, 400, 300}},
        {frame, ZONE_BOTTOM_RIGHT, 10, 10, {200, 100, 410, 310}},
        {frame, ZONE_TOP_LEFT, -10, -10, {190, 90, 400, 300}},
        {frame, ZONE_INSIDE, 50, 20, {250, 120, 450, 320}},
        // blocked across but free downwards
        {frame, ZONE_INSIDE, -150, 10, {200, 110, 400, 310}},
        // shrinking below the minimum keeps the undragged edge
        {frame, ZONE_RIGHT, -150, 0, {200, 100, 292, 300}},
        {frame, ZONE_LEFT, 150, 0, {308, 100, 400, 300}},
        {frame, ZONE_TOP, 0, 180, {200, 237, 400, 300}},
        {frame, ZONE_BOTTOM, 0, -180, {200, 100, 400, 163}},
    };
    for (const Case& c : cases) {
        const TFrameEdges got = dragFrameStep(c.start, c.zone, c.dx, c.dy, limits, 92, 63);
        EXPECT_EQ(got, c.expected) << "zone " << c.zone << " by " << c.dx << "," << c.dy << ": " << text(got.bounds());
    }
    EXPECT_TRUE(dragShrinksHorizontally(ZONE_RIGHT, -1));
    EXPECT_TRUE(dragShrinksHorizontally(ZONE_TOP_LEFT, 1));
    EXPECT_FALSE(dragShrinksHorizontally(ZONE_LEFT, -1));
    EXPECT_TRUE(dragShrinksVertically(ZONE_TOP_RIGHT, 1));
    EXPECT_FALSE(dragShrinksVertically(ZONE_INSIDE, -1));
}

TEST(FreeformGeometry, ReleaseSnapsTheFieldAndEnclosesIt)
{
    const TBounds frames[] = {{98, 170, 313, 200}, {-1, 40, 102, 73}, {333, 251, 97, 121}, {97, 400, 419, 77}};
    for (const TBounds& frame : frames) {
        for (const bool description : {true, false}) {
            const TFieldInFrame r = snapFrameToGrid(grid, frame, description);
            const std::string where = text(frame) + (description ? " with description" : "");
            EXPECT_EQ(r.field.left % 4, 0) << where;
            EXPECT_EQ(r.field.width % 4, 0) << where;
            EXPECT_EQ(r.field.height % 3, 0) << where;
            EXPECT_EQ((description ? r.descriptionTop : r.field.top) % 3, 0) << where;
            EXPECT_EQ(r.frame, frameAroundField(grid, r.field, description)) << where;
            EXPECT_LE(std::abs(r.frame.left - frame.left), 2) << where;
        }
    }
    const TFieldInFrame r = snapFrameToGrid(grid, {98, 170, 313, 200}, true);
    EXPECT_EQ(r.field, (TBounds{104, 207, 304, 156}));
    EXPECT_EQ(r.descriptionTop, 174);
}

TEST(FreeformGeometry, InsertPlaces)
{
    // an empty area: the top-left corner, below room for a description line
    EXPECT_EQ(findInsertPlace(grid, {}, 92, 63), (TBounds{4, 78, 92, 30}));
    // a field there already: the next place to its right
    const std::vector<TBounds> one{frameAroundField(grid, {4, 78, 92, 30}, true)};
    EXPECT_EQ(findInsertPlace(grid, one, 92, 63), (TBounds{112, 78, 92, 30}));
    // a full area
    EXPECT_EQ(findInsertPlace(grid, {{-1, 40, 802, 600}}, 92, 63), std::nullopt);
    EXPECT_FALSE(isFreeSpaceAtPoint(one, 50, 78));
    EXPECT_TRUE(isFreeSpaceAtPoint(one, 4, 78));
}

TEST(FreeformGeometry, Splits)
{
    // tall: one above the other, three vertical steps between the first half and the second's description
    const TFieldSplit tall = splitFieldBounds(grid, {100, 201, 200, 400}, true, 92, 63);
    ASSERT_FALSE(tall.tooSmall);
    EXPECT_EQ(tall.kept, (TBounds{100, 201, 200, 179}));
    EXPECT_EQ(tall.added, (TBounds{100, 422, 200, 179}));
    EXPECT_EQ(tall.added.top - grid.descriptionLineOffset - (tall.kept.top + tall.kept.height), 9);
    // wide: side by side, three horizontal steps apart
    const TFieldSplit wide = splitFieldBounds(grid, {100, 201, 600, 100}, false, 92, 63);
    EXPECT_EQ(wide.kept, (TBounds{100, 201, 294, 100}));
    EXPECT_EQ(wide.added, (TBounds{406, 201, 294, 100}));
    EXPECT_TRUE(splitFieldBounds(grid, {100, 201, 150, 100}, false, 92, 63).tooSmall);
}

// Applies the exchanges to labelled fields and gives the labels in number order.
std::string renumbered(const std::vector<std::pair<char, TFieldOrderEntry>>& fields, bool& wrong)
{
    std::vector<TFieldOrderEntry> entries;
    std::string labels;
    for (const auto& [label, entry] : fields) {
        entries.push_back(entry);
        labels += label;
    }
    for (const auto& [a, b] : renumberingSwaps(entries, wrong))
        std::swap(labels[size_t(a - 1)], labels[size_t(b - 1)]);
    return labels;
}

TEST(FreeformGeometry, RenumberingFollowsTheReadingOrder)
{
    auto visible = [](int left, int top) { return TFieldOrderEntry{true, readingOrderKey({left, top, 10, 10})}; };
    const TFieldOrderEntry hidden{false, 0};
    bool wrong = false;
    // field 3 above field 1: rows from top to bottom
    EXPECT_EQ(renumbered({{'A', visible(10, 300)}, {'B', visible(400, 300)}, {'C', visible(10, 50)}}, wrong), "CAB");
    EXPECT_FALSE(wrong);
    // a hidden field between visible ones moves behind them
    EXPECT_EQ(renumbered({{'A', visible(10, 50)}, {'H', hidden}, {'B', visible(400, 50)}, {'I', hidden},
                             {'C', visible(10, 300)}},
                  wrong),
        "ABCIH");
    EXPECT_FALSE(wrong);
    // within a row, left to right
    EXPECT_EQ(renumbered({{'A', visible(400, 50)}, {'B', visible(10, 50)}}, wrong), "BA");
    // a negative key stops the ordering
    EXPECT_EQ(renumbered({{'A', visible(-50, 0)}, {'B', visible(10, 50)}}, wrong), "AB");
    EXPECT_TRUE(wrong);
}

} // namespace
