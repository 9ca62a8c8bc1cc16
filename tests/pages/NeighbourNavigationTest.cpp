/*
 * Tests the search for the nearest element on one side of a reference, first as a pure choice
 * among rectangles and then on a real page. A candidate must lie wholly on the searched side and
 * overlap the reference's span across that direction, widened or narrowed by a tolerance. The
 * tolerance for dragged frames comes from the layout grid. The page searches look only at shown
 * elements of the shown page, skip the element itself, and in the frame variants also skip the
 * dragged field and its description line.
 */
#include "common/PagesFixture.h"
#include "pages/NeighbourNavigation.h"
#include "shared/ZoomHelper.h"

namespace {

// Reference: left 100, top 100, width 100, height 50 (right 200 and bottom 150 are exclusive).
const QRect REF(100, 100, 100, 50);

// One row of the table: the direction, the candidates in order, the span tolerance, and the
// expected index into candidates, or -1 when none qualifies.
struct TSearchCase {
    const char* what;
    TNeighbourDirection direction;
    QList<QRect> candidates;
    int tolerance;
    int expected;
};

// The side test is strict: a candidate whose exclusive edge meets the reference edge is not on
// that side, while a span reaching exactly the reference's exclusive end still overlaps. Among
// candidates with the same nearest edge, one covering the whole span replaces a choice that does
// not cover it. A covering choice is kept, then a nearer centre wins, and an equally near centre
// keeps the first. The tolerance changes only the span test: a rectangle whose exclusive bottom is
// 101 is still not above a top of 100.
const TSearchCase CASES[] = {
    {"nothing on that side", NEIGHBOUR_UP, {QRect(100, 160, 100, 20)}, 0, -1},
    {"bottom touching the top is not above", NEIGHBOUR_UP, {QRect(100, 50, 100, 50)}, 0, -1},
    {"one pixel gap above", NEIGHBOUR_UP, {QRect(100, 49, 100, 50)}, 0, 0},
    {"nearer above has the larger bottom", NEIGHBOUR_UP, {QRect(100, 0, 100, 20), QRect(100, 40, 100, 20)}, 0, 1},
    {"beside the span above", NEIGHBOUR_UP, {QRect(201, 0, 50, 20)}, 0, -1},
    {"touching span end overlaps", NEIGHBOUR_UP, {QRect(200, 0, 50, 20)}, 0, 0},
    {"wider than the span on both sides", NEIGHBOUR_UP, {QRect(0, 0, 400, 20)}, 0, 0},
    {"equal and equally centred: the first stays", NEIGHBOUR_UP, {QRect(0, 0, 150, 20), QRect(150, 0, 150, 20)}, 0, 0},
    {"equal: a covering one replaces", NEIGHBOUR_UP, {QRect(120, 0, 20, 20), QRect(0, 0, 300, 20)}, 0, 1},
    {"equal: a covering choice stays", NEIGHBOUR_UP, {QRect(0, 0, 300, 20), QRect(100, 0, 100, 20)}, 0, 0},
    {"equal: the nearer centre replaces", NEIGHBOUR_UP, {QRect(0, 0, 110, 20), QRect(140, 0, 30, 20)}, 0, 1},
    {"equal: a farther centre does not", NEIGHBOUR_UP, {QRect(140, 0, 30, 20), QRect(0, 0, 110, 20)}, 0, 0},
    {"top at the bottom is not below", NEIGHBOUR_DOWN, {QRect(100, 150, 100, 20)}, 0, -1},
    {"nearer below has the smaller top", NEIGHBOUR_DOWN, {QRect(100, 300, 100, 20), QRect(100, 151, 100, 20)}, 0, 1},
    {"right edge at the left is not left", NEIGHBOUR_LEFT, {QRect(0, 100, 100, 20)}, 0, -1},
    {"nearer left has the larger right", NEIGHBOUR_LEFT, {QRect(0, 100, 20, 20), QRect(40, 140, 20, 60)}, 0, 1},
    {"left but above the span", NEIGHBOUR_LEFT, {QRect(0, 0, 20, 99)}, 0, -1},
    {"nearer right has the smaller left", NEIGHBOUR_RIGHT, {QRect(400, 100, 20, 20), QRect(201, 120, 20, 20)}, 0, 1},
    {"left edge at the right is not right", NEIGHBOUR_RIGHT, {QRect(200, 100, 20, 20)}, 0, -1},
    {"equal lefts: nearer vertical centre", NEIGHBOUR_RIGHT, {QRect(300, 60, 20, 45), QRect(300, 110, 20, 20)}, 0, 1},
    {"tolerance reaches a span beside", NEIGHBOUR_UP, {QRect(205, 0, 50, 20)}, 5, 0},
    {"tolerance is not the side test", NEIGHBOUR_UP, {QRect(100, 95, 100, 3)}, 5, 0},
    {"tolerance does not move the side", NEIGHBOUR_UP, {QRect(100, 98, 100, 3)}, 5, -1},
    {"negative tolerance narrows", NEIGHBOUR_DOWN, {QRect(198, 200, 50, 20)}, -3, -1},
};

TEST(NearestNeighbourTest, ChoosesAsTheTableSays)
{
    for (const TSearchCase& c : CASES)
        EXPECT_EQ(nearestNeighbour(c.candidates, REF, c.direction, c.tolerance), c.expected) << c.what;
}

// The tolerance is twice the grid step across the search direction, rounded half to even, minus 5.
// Up and down use the horizontal step and ignore the other argument, while left and right use the
// vertical step. For example 2 x 4.25 = 8.5 rounds to 8, giving 3, and 2 x 1.0 - 5 gives -3.
TEST(NearestNeighbourTest, FrameToleranceRoundsTwoGridStepsHalfToEven)
{
    EXPECT_EQ(frameSearchTolerance(NEIGHBOUR_UP, 4.25, 99), 3);   // 8.5 -> 8
    EXPECT_EQ(frameSearchTolerance(NEIGHBOUR_DOWN, 4.75, 99), 5); // 9.5 -> 10
    EXPECT_EQ(frameSearchTolerance(NEIGHBOUR_LEFT, 99, 4.25), 3);
    EXPECT_EQ(frameSearchTolerance(NEIGHBOUR_RIGHT, 99, 1.0), -3);
}

// Page 2 shown at tab 0: a title across the page, two fields side by side under their description
// lines, and a hidden third field below them. Page 1 holds a decoy under the same names.
struct ElementSearchTest : PagesFixture {
    // The decoy page 1 is laid out first under the same element names. Swapping the first two
    // entries of the tab table then makes tab 0 show page 2, so any search that reached page 1
    // would return the wrong widgets.
    void SetUp() override
    {
        PagesFixture::SetUp();
        place(title(1), QRect(10, 10, 780, 30));
        place(field(1, 1), QRect(10, 500, 780, 40));
        std::swap(pages->tabToPage[0], pages->tabToPage[1]);
        pages->selectTab(0);
        ASSERT_EQ(pages->shownPage(), 2);
        place(title(2), QRect(10, 10, 780, 30));
        place(description(2, 1), QRect(10, 50, 380, 20));
        place(description(2, 2), QRect(410, 50, 380, 20));
        place(field(2, 1), QRect(10, 75, 380, 400));
        place(field(2, 2), QRect(410, 75, 380, 400));
        place(description(2, 3), QRect(10, 480, 780, 20));
        place(field(2, 3), QRect(10, 505, 780, 40));
        description(2, 3)->hide();
        field(2, 3)->hide();
    }
    static void place(QWidget* w, const QRect& r)
    {
        w->setGeometry(r);
        w->show();
    }
};

TEST_F(ElementSearchTest, FindsTheNeighboursOfTheShownPage)
{
    TPagesAndTabs& p = *pages;
    EXPECT_EQ(getUpperCorvellumElement(p, description(2, 2)), title(2)) << "the other line has the same top";
    EXPECT_EQ(getLowerCorvellumElement(p, title(2)), description(2, 1)) << "equally near: the first";
    EXPECT_EQ(getLowerCorvellumElement(p, description(2, 2)), field(2, 2));
    EXPECT_EQ(getRightCorvellumElement(p, field(2, 1)), field(2, 2));
    EXPECT_EQ(getLeftCorvellumElement(p, field(2, 2)), field(2, 1));
    EXPECT_EQ(getLeftCorvellumElement(p, field(2, 1)), nullptr);
    EXPECT_EQ(getUpperCorvellumElement(p, title(2)), nullptr);
    EXPECT_EQ(getLowerCorvellumElement(p, field(2, 1)), nullptr) << "hidden field 3 is never found";
    EXPECT_EQ(getLowerCorvellumElement(p, nullptr), nullptr);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(ElementSearchTest, ElementItselfIsNeverFoundEvenWhereItsTwinLies)
{
    // A description line laid over the title: the title still finds the lines below, never itself.
    place(description(2, 1), QRect(10, 10, 780, 30));
    EXPECT_EQ(getLowerCorvellumElement(*pages, title(2)), description(2, 2));
}

// The frame copies field 1's place, and dragged names field 1 with its description line, so both
// are excluded from every search. With a tolerance of 25 the right description line, starting at
// 410 against the frame's exclusive right of 390, still counts as overlapping the span above.
TEST_F(ElementSearchTest, FrameSearchSkipsTheDraggedFieldAndReachesWithinTheGridTolerance)
{
    const TLayoutGrid saved = host.layout.metrics.grid;
    host.layout.metrics.grid.gridStepX = 15; // tolerance Round(30) - 5 = 25 pixels
    host.layout.metrics.grid.gridStepY = 15;
    QWidget frame(elements().notebookPage(2));
    frame.setGeometry(field(2, 1)->geometry());
    const TFreeformSelection dragged{field(2, 1), description(2, 1)};

    // Its own description line is skipped; the right line starts 20 pixels beyond the frame.
    EXPECT_EQ(getUpperCorvellumElementByShape(*pages, &frame, dragged), description(2, 2));
    EXPECT_EQ(getRightCorvellumElementByShape(*pages, &frame, dragged), field(2, 2));
    EXPECT_EQ(getLowerCorvellumElementByShape(*pages, &frame, dragged), nullptr);
    frame.setGeometry(QRect(420, 100, 300, 200)); // dragged into the right field's place
    EXPECT_EQ(getLeftCorvellumElementByShape(*pages, &frame, dragged), nullptr) << "the dragged field is no limit";
    EXPECT_EQ(getUpperCorvellumElementByShape(*pages, &frame, dragged), description(2, 2));

    host.layout.metrics.grid.gridStepX = 2.5; // tolerance 0
    frame.setGeometry(field(2, 1)->geometry());
    // A step of 2.5 gives round(5) - 5 = 0, so the line beside no longer overlaps and the title
    // across the page becomes the nearest element above.
    EXPECT_EQ(getUpperCorvellumElementByShape(*pages, &frame, dragged), title(2));
    host.layout.metrics.grid = saved;
}

} // namespace
