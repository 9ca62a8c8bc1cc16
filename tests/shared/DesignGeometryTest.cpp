/*
 * Checks the placement of fields for the fixed page designs and for freeform pages. computeGrid
 * turns a notebook size into a grid, fixedPageDesignLayout places the title line, each field and
 * its description line on it for a design code, and pageDesignLayout chooses between that and the
 * stored slots of a freeform page. Exact results are compared as text at two sizes, one whose grid
 * steps are whole numbers and one where every snap rounds. A sweep over many sizes checks only
 * that fields stay inside the field area, below the title and apart.
 */
#include "shared/DesignGeometry.h"
#include "pages/DesignTables.h"
#include "GeometryText.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

// A design code and its expected fields as text: number, then left, top, width and height, then S
// when the description line is shown or H when it is hidden. Fields appear in the order the layout
// lists them, so with three columns field 3 comes before field 2.
struct TDesignCase {
    uint8_t code;
    const char* fields;
};

// The notebook of a 960 x 705 window: 800 x 600, grid steps 4 and 3.
const TDesignCase designsAt800x600[] = {
    {2, "1:4,45,792,552H"},
    {3, "1:4,45,792,252H 2:4,342,792,255S"},
    {4, "1:4,75,392,522S 2:408,75,388,522S"},
    {5, "1:4,75,256,522S 3:540,75,256,522S 2:272,75,256,522S"},
    {6, "1:4,45,792,153H 2:4,243,792,153S 3:4,441,792,156S"},
    {7, "1:4,75,392,522S 2:408,75,388,240S 3:408,360,388,237S"},
    {8, "1:4,75,392,240S 2:4,360,392,237S 3:408,75,388,522S"},
    {9, "1:4,45,792,252H 2:4,342,392,255S 3:408,342,388,255S"},
    {10, "1:4,75,392,240S 2:408,75,388,240S 3:4,360,792,237S"},
    {11, "1:4,75,392,240S 2:408,75,388,240S 3:4,360,392,237S 4:408,360,388,237S"},
    {12, "1:4,75,392,141S 2:408,75,388,522S 3:4,261,392,141S 4:4,447,392,150S"},
    {13, "1:4,75,392,522S 2:408,75,388,141S 3:408,261,388,141S 4:408,447,388,150S"},
    {14, "1:4,75,256,240S 3:540,75,256,240S 2:272,75,256,240S 4:4,360,792,237S"},
    {15, "1:4,45,792,252H 2:4,342,256,255S 4:540,342,256,255S 3:272,342,256,255S"},
    {16, "1:4,75,256,240S 3:540,75,256,240S 2:272,75,256,240S 4:4,360,392,237S 5:408,360,388,237S"},
    {17, "1:4,75,392,240S 2:408,75,388,240S 3:4,360,256,237S 5:540,360,256,237S 4:272,360,256,237S"},
    {18, "1:4,75,256,240S 5:540,75,256,522S 2:272,75,256,240S 3:4,360,256,237S 4:272,360,256,237S"},
    {19, "1:4,75,392,240S 2:408,75,388,141S 3:408,261,388,141S 4:4,360,392,237S 5:408,447,388,150S"},
    {20, "1:4,75,392,333S 2:408,75,388,141S 3:408,261,388,141S 4:4,453,392,144S 5:408,453,388,144S"},
    {21, "1:4,75,392,141S 2:408,75,388,141S 3:4,261,392,141S 4:4,447,392,150S 5:408,261,388,336S"},
    {22, "1:4,75,392,522S 2:408,75,388,96S 3:408,216,388,96S 4:408,357,388,96S 5:408,498,388,99S"},
    {23, "1:4,75,392,141S 2:408,75,388,141S 3:4,261,392,141S 4:408,261,388,141S 5:4,447,392,150S 6:408,447,388,150S"},
    {24,
        "1:4,75,256,240S 3:540,75,256,240S 2:272,75,256,240S 4:4,360,256,237S 5:272,360,256,237S 6:540,360,256,96S "
        "7:540,501,256,96S"},
    {25,
        "1:4,75,256,141S 3:540,75,256,141S 2:272,75,256,141S 4:4,261,256,141S 5:272,261,256,141S 6:540,261,256,141S "
        "7:4,447,256,150S 8:272,447,256,150S 9:540,447,256,150S"},
};

// Steps 5.05 and 2.615: every snap rounds.
const TDesignCase designsAt1010x523[] = {
    {2, "1:5,39,1000,481H"},
    {3, "1:5,39,1000,220H 2:5,298,1000,222S"},
    {4, "1:5,65,495,455S 2:515,65,490,455S"},
    {5, "1:5,65,323,455S 3:682,65,323,455S 2:343,65,324,455S"},
    {6, "1:5,39,1000,133H 2:5,212,1000,133S 3:5,384,1000,136S"},
    {7, "1:5,65,495,455S 2:515,65,490,207S 3:515,311,490,209S"},
    {8, "1:5,65,495,207S 2:5,311,495,209S 3:515,65,490,455S"},
    {9, "1:5,39,1000,220H 2:5,298,495,222S 3:515,298,490,222S"},
    {10, "1:5,65,495,207S 2:515,65,490,207S 3:5,311,1000,209S"},
    {11, "1:5,65,495,207S 2:515,65,490,207S 3:5,311,495,209S 4:515,311,490,209S"},
    {12, "1:5,65,495,123S 2:515,65,490,455S 3:5,228,495,123S 4:5,390,495,130S"},
    {13, "1:5,65,495,455S 2:515,65,490,123S 3:515,228,490,123S 4:515,390,490,130S"},
    {14, "1:5,65,323,207S 3:682,65,323,207S 2:343,65,324,207S 4:5,311,1000,209S"},
    {15, "1:5,39,1000,220H 2:5,298,323,222S 4:682,298,323,222S 3:343,298,324,222S"},
    {16, "1:5,65,323,207S 3:682,65,323,207S 2:343,65,324,207S 4:5,311,495,209S 5:515,311,490,209S"},
    {17, "1:5,65,495,207S 2:515,65,490,207S 3:5,311,323,209S 5:682,311,323,209S 4:343,311,324,209S"},
    {18, "1:5,65,323,207S 5:682,65,323,455S 2:343,65,324,207S 3:5,311,323,209S 4:343,311,323,209S"},
    {19, "1:5,65,495,207S 2:515,65,490,123S 3:515,228,490,123S 4:5,311,495,209S 5:515,390,490,130S"},
    {20, "1:5,65,495,288S 2:515,65,490,123S 3:515,228,490,123S 4:5,392,495,128S 5:515,392,490,128S"},
    {21, "1:5,65,495,123S 2:515,65,490,123S 3:5,228,495,123S 4:5,390,495,130S 5:515,228,490,292S"},
    {22, "1:5,65,495,455S 2:515,65,490,84S 3:515,188,490,84S 4:515,311,490,84S 5:515,434,490,86S"},
    {23, "1:5,65,495,123S 2:515,65,490,123S 3:5,228,495,123S 4:515,228,490,123S 5:5,390,495,130S 6:515,390,490,130S"},
    {24,
        "1:5,65,323,207S 3:682,65,323,207S 2:343,65,324,207S 4:5,311,323,209S 5:343,311,324,209S 6:682,311,323,84S "
        "7:682,434,323,86S"},
    {25,
        "1:5,65,323,123S 3:682,65,323,123S 2:343,65,324,123S 4:5,228,323,123S 5:343,228,324,123S 6:682,228,323,123S "
        "7:5,390,323,130S 8:343,390,324,130S 9:682,390,323,130S"},
};

TEST(DesignGeometry, EveryFixedDesignAtTwoNotebookSizes)
{
    const struct {
        int32_t width, height;
        const TDesignCase* designs;
    } sizes[] = {{800, 600, designsAt800x600}, {1010, 523, designsAt1010x523}};
    for (const auto& size : sizes) {
        const TLayoutGrid grid = computeGrid(size.width, size.height);
        // Codes 2 to 25 are the 24 entries of each table.
        for (int i = 0; i < 24; ++i) {
            const TDesignCase& d = size.designs[i];
            SCOPED_TRACE(getPageDesignString(d.code).toStdString() + " at " + std::to_string(size.width) + "x"
                + std::to_string(size.height));
            const TPageDesignLayout layout = fixedPageDesignLayout(grid, d.code);
            EXPECT_EQ(fieldsText(layout), d.fields);
            // firstHiddenField is the first number after the design's fields.
            EXPECT_EQ(layout.firstHiddenField, getFieldNumberByPageDesign(d.code) + 1);
            EXPECT_EQ(layout.title, titleLineBounds(grid));
        }
    }
}

TEST(DesignGeometry, SquaresAndColumnsOnThe800x600Notebook)
{
    const TLayoutGrid grid = computeGrid(800, 600);
    const TPageDesignLayout squares = fixedPageDesignLayout(grid, FOUR_FIELDS_SQUARES);
    ASSERT_EQ(squares.fields.size(), 4u);
    // The left column is 392 wide and the right 388: both start on grid steps, 4 and 408, with a
    // 12-pixel gap, and the right one ends 4 pixels before 800.
    EXPECT_EQ(squares.fields[0].fieldBounds, (TBounds{4, 75, 392, 240}));
    EXPECT_EQ(squares.fields[1].fieldBounds, (TBounds{408, 75, 388, 240}));
    EXPECT_EQ(squares.fields[2].fieldBounds, (TBounds{4, 360, 392, 237}));
    EXPECT_EQ(squares.fields[3].fieldBounds, (TBounds{408, 360, 388, 237}));
    // The description line sits above its field: 42 + 27 = 69, six pixels above the field top of
    // 75.
    EXPECT_EQ(squares.fields[0].descriptionBounds, (TBounds{4, 42, 392, 27}));
    EXPECT_EQ(squares.title, (TBounds{4, 3, 792, 30}));

    const TPageDesignLayout columns = fixedPageDesignLayout(grid, THREE_FIELDS_VERTICAL);
    std::set<int32_t> lefts;
    for (const TFieldPlacement& p : columns.fields) {
        EXPECT_EQ(p.fieldBounds.width, 256);
        EXPECT_EQ(p.fieldBounds.top, 75);
        EXPECT_EQ(p.fieldBounds.height, 522);
        lefts.insert(p.fieldBounds.left);
    }
    // Three columns of 256 with lefts 4, 272 and 540 leave gaps of 12: 4 + 256 = 260 and 272 + 256
    // = 528.
    EXPECT_EQ(lefts, (std::set<int32_t>{4, 272, 540}));
}

// Half-open test: rectangles that only touch along an edge do not overlap.
bool overlaps(const TBounds& a, const TBounds& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height
        && b.top < a.top + a.height;
}

// Across many notebook sizes every fixed design shows each of its fields once, inside the
// field area and below the title line, and no field or description line covers another.
TEST(DesignGeometry, FieldsStayInsideTheAreaAndApartAtManySizes)
{
    // Steps of 53 and 47 give sizes whose grid steps are not whole numbers, where rounding could
    // push a field out of the area or onto a neighbour.
    for (int32_t width = 300; width <= 1900; width += 53) {
        for (int32_t height = 200; height <= 1300; height += 47) {
            const TLayoutGrid grid = computeGrid(width, height);
            const int32_t right = grid.fieldAreaLeft + grid.fieldAreaWidth;
            const int32_t bottom = grid.fieldAreaTop + grid.fieldAreaHeight;
            const int32_t titleBottom = grid.titleLineTop + grid.titleLineHeight;
            for (uint8_t code = ONE_FIELD; code <= LAST_PAGE_DESIGN; ++code) {
                SCOPED_TRACE(getPageDesignString(code).toStdString() + " at " + std::to_string(width) + "x"
                    + std::to_string(height));
                const TPageDesignLayout layout = fixedPageDesignLayout(grid, code);
                std::set<int32_t> numbers;
                std::vector<TBounds> boxes;
                for (const TFieldPlacement& p : layout.fields) {
                    numbers.insert(p.field);
                    const TBounds& f = p.fieldBounds;
                    EXPECT_TRUE(p.fieldVisible);
                    EXPECT_GT(f.width, 0);
                    EXPECT_GT(f.height, 0);
                    EXPECT_GE(f.left, grid.fieldAreaLeft);
                    EXPECT_GE(f.top, grid.fieldAreaTop);
                    EXPECT_LE(f.left + f.width, right);
                    EXPECT_LE(f.top + f.height, bottom);
                    boxes.push_back(f);
                    // Only shown description lines are checked against the title and compared with
                    // the other boxes.
                    if (p.descriptionVisible) {
                        EXPECT_GE(p.descriptionBounds.top, titleBottom);
                        boxes.push_back(p.descriptionBounds);
                    }
                }
                // A set of n distinct numbers whose smallest is 1 and largest is n holds exactly 1
                // to n.
                EXPECT_EQ(int32_t(numbers.size()), getFieldNumberByPageDesign(code));
                EXPECT_EQ(*numbers.begin(), 1);
                EXPECT_EQ(*numbers.rbegin(), getFieldNumberByPageDesign(code));
                // Every pair of boxes, fields and shown descriptions alike.
                for (size_t i = 0; i < boxes.size(); ++i)
                    for (size_t j = i + 1; j < boxes.size(); ++j)
                        EXPECT_FALSE(overlaps(boxes[i], boxes[j]))
                            << boundsText(boxes[i]) << " and " << boundsText(boxes[j]);
            }
        }
    }
}

TEST(DesignGeometry, ThreeColumnsHaveEqualGapsWhateverTheRounding)
{
    for (int32_t width = 300; width <= 1900; width += 7) {
        const TPageDesignLayout layout = fixedPageDesignLayout(computeGrid(width, 600), THREE_FIELDS_VERTICAL);
        ASSERT_EQ(layout.fields.size(), 3u);
        const TBounds& first = layout.fields[0].fieldBounds;  // field 1, left
        const TBounds& last = layout.fields[1].fieldBounds;   // field 3, right
        const TBounds& middle = layout.fields[2].fieldBounds; // field 2
        // The gaps on both sides of the middle field must be equal; at 1010 wide the middle field
        // takes the extra pixel, 324 against 323, so both gaps are 15 (328 to 343 and 667 to 682).
        EXPECT_EQ(middle.left - (first.left + first.width), last.left - (middle.left + middle.width)) << width;
    }
}

TEST(DesignGeometry, CodesWithoutALayoutPlaceOnlyTheTitle)
{
    const TLayoutGrid grid = computeGrid(800, 600);
    // DESIGN_UNDEFINED and codes above the last design.
    for (uint8_t code : {uint8_t(DESIGN_UNDEFINED), uint8_t(26), uint8_t(255)}) {
        const TPageDesignLayout layout = fixedPageDesignLayout(grid, code);
        EXPECT_EQ(layout.title, (TBounds{4, 3, 792, 30}));
        EXPECT_TRUE(layout.fields.empty());
        EXPECT_EQ(layout.firstHiddenField, 0);
    }
}

TEST(DesignGeometry, AnUnsizedNotebookGivesZerosWithoutFailing)
{
    const TLayoutGrid grid = computeGrid(0, 0);
    const TPageDesignLayout layout = fixedPageDesignLayout(grid, NINE_FIELDS_THREE_COLUMNS);
    EXPECT_EQ(layout.fields.size(), 9u);
    EXPECT_EQ(layout.fields[0].fieldBounds, (TBounds{0, 0, 0, 0}));
}

TEST(DesignGeometry, FreeformPagesComeFromTheirStoredSlots)
{
    const TLayoutGrid grid = computeGrid(800, 600);
    const QSize notebook(800, 600);
    TPageLayout page;
    page.designCode = FREEFORM;
    // Each slot holds description shown, field shown, then left, top, width and height in relative
    // units out of 10000.
    page.slot(1) = {1, 1, 0, 1000, 5000, 5000};    // description shown
    page.slot(2) = {0, 1, 5000, 1000, 5000, 2000}; // description hidden
    page.slot(3) = {1, 1, 5000, 4000, 1000, 1000};
    page.slot(4) = {1, 0, 5000, 6000, 2000, 2000}; // not used: hidden although 3 and 5 show
    page.slot(5) = {0, 1, 9000, 9000, 3000, 3000}; // reaches beyond 10000: cut at the edges
    page.slot(6) = {1, 1, 0, 0, 1000, 1000};       // no control for it yet

    // The last argument is how many field controls exist: slots beyond it are not placed, and at
    // most the 64 slots a page holds are.
    const TPageDesignLayout layout = pageDesignLayout(grid, notebook, page, FREEFORM, 5);
    // At 800 by 600, slot 1 gives 0, 1000 * 600 / 10000 = 60, 400 and 300; slot 5 starts at 720,
    // 540 and its 240 by 180 is cut to the 80 by 60 left before the edges.
    EXPECT_EQ(fieldsText(layout), "1:0,60,400,300S 2:400,60,400,120H 3:400,240,80,60S 4:hidden 5:720,540,80,60H");
    // The description line is 27 high and ends six pixels above the field top of 60 (27 + 27 =
    // 54).
    EXPECT_EQ(layout.fields[0].descriptionBounds, (TBounds{0, 27, 400, 27}));
    EXPECT_FALSE(layout.fields[3].descriptionVisible);
    EXPECT_EQ(layout.firstHiddenField, 0) << "fields beyond the stored ones are left alone";
    EXPECT_EQ(layout.title, (TBounds{4, 3, 792, 30}));

    EXPECT_TRUE(pageDesignLayout(grid, notebook, page, FREEFORM, 0).fields.empty());
    EXPECT_EQ(pageDesignLayout(grid, notebook, page, FREEFORM, 99).fields.size(), 64u);
    // The same page under a fixed design ignores the slots.
    EXPECT_EQ(fieldsText(pageDesignLayout(grid, notebook, page, ONE_FIELD, 5)), "1:4,45,792,552H");
}

} // namespace
