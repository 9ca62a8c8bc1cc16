/*
 * Checks how the element model lays out one page for a design code. makePageDesign records the
 * code in the page table, places the title line, description lines and text fields, and hides the
 * slots the design does not use. Each test gets a fresh fixture whose notebook is 800 by 600 with
 * the grid computed for that size, so the expected rectangles are pixel positions in that
 * notebook. A design with fewer fields hides the extra slots and marks them unused but keeps their
 * text. FREEFORM places each used slot from the page table, and makeAllPagesDesign reapplies every
 * page's stored design after the notebook and grid change together.
 */
#include "ZoomHelper.h"
#include "pages/DesignTables.h"
#include "common/PagesHostStandIn.h"
#include "pages/ElementModel.h"

#include <QStackedWidget>
#include <gtest/gtest.h>

namespace {

struct PageDesignApplyTest : ::testing::Test {
    QStackedWidget notebook;
    TNameRegistry registry;
    TPagesHostStandIn answers;
    TPageTable pageTable;
    TTabToPage tabToPage = identityTabToPage();
    TWindowLayout layout;
    // Declared last because it is built from the members above, and members are constructed in
    // declaration order, so it must stay below them.
    TElementModel model{&notebook, registry, answers, pageTable, tabToPage, layout};

    void SetUp() override
    {
        // The grid is set here rather than derived from the notebook, so the grid and the notebook
        // size have to be changed together to match.
        layout.metrics.grid = computeGrid(800, 600); // the worked example's notebook
        notebook.resize(800, 600);
    }
};

TEST_F(PageDesignApplyTest, FixedDesignPlacesFieldsAndDescriptionLines)
{
    model.makePageDesign(3, FOUR_FIELDS_SQUARES);
    EXPECT_EQ(pageTable[3].designCode, FOUR_FIELDS_SQUARES);
    EXPECT_EQ(model.findTitleLine(3)->geometry(), QRect(4, 3, 792, 30));
    EXPECT_FALSE(model.findTitleLine(3)->isHidden());
    // Two columns and two rows: the left column runs from 4 to 395 and the right from 408 to 795,
    // which is the title's right edge (4 + 792). The top row starts at 75, 240 high; the bottom
    // row starts at 360 and ends at 596.
    const QRect expected[] = {{4, 75, 392, 240}, {408, 75, 388, 240}, {4, 360, 392, 237}, {408, 360, 388, 237}};
    for (int f = 1; f <= 4; ++f) {
        TTextFieldControl* rich = model.findTextField(3, f);
        ASSERT_NE(rich, nullptr);
        EXPECT_EQ(rich->geometry(), expected[f - 1]) << f;
        EXPECT_FALSE(rich->isHidden());
        EXPECT_FALSE(model.findDescriptionLine(3, f)->isHidden());
    }
    EXPECT_EQ(model.findDescriptionLine(3, 1)->geometry(), QRect(4, 42, 392, 27));
    EXPECT_EQ(model.findTextField(3, 5), nullptr); // nothing beyond the design is made
}

TEST_F(PageDesignApplyTest, FewerFieldsHideTheRestButKeepTheirText)
{
    model.makePageDesign(1, NINE_FIELDS_THREE_COLUMNS);
    model.findTextField(1, 7)->setPlainText(QStringLiteral("keep me"));
    // Marked used so the next design switch can be seen clearing the flag.
    pageTable[1].slot(7).fieldUsed = 1;
    model.makePageDesign(1, TWO_FIELDS_VERTICAL);
    for (int f = 3; f <= 9; ++f) {
        EXPECT_TRUE(model.findTextField(1, f)->isHidden()) << f;
        EXPECT_TRUE(model.findDescriptionLine(1, f)->isHidden()) << f;
        // TWO_FIELDS_VERTICAL uses two slots, so slots 3 to 9 are hidden and their used flags are
        // reset.
        EXPECT_EQ(pageTable[1].slot(f).fieldUsed, 0) << f;
    }
    EXPECT_EQ(model.findTextField(1, 7)->toPlainText(), "keep me");
    EXPECT_FALSE(model.findTextField(1, 2)->isHidden());
}

TEST_F(PageDesignApplyTest, OneFieldMovesADescriptionIntoAnEmptyTitle)
{
    model.makePageDesign(2, TWO_FIELDS_VERTICAL);
    model.findDescriptionLine(2, 1)->setText(QStringLiteral("Shopping"));
    // With only one field there is no description line, so the text of description 1 moves into
    // the title, which is still empty at this point.
    model.makePageDesign(2, ONE_FIELD);
    EXPECT_TRUE(model.findDescriptionLine(2, 1)->isHidden());
    EXPECT_EQ(model.findTitleLine(2)->text(), "Shopping");

    model.makePageDesign(2, TWO_FIELDS_VERTICAL);
    model.findDescriptionLine(2, 1)->setText(QStringLiteral("Other"));
    // This time the title already holds "Shopping", so the description text "Other" is not moved
    // into it.
    model.makePageDesign(2, ONE_FIELD);
    EXPECT_EQ(model.findTitleLine(2)->text(), "Shopping"); // a title with text keeps it
}

TEST_F(PageDesignApplyTest, FreeformHidesUnusedSlotsAndCreatesNoField)
{
    model.makePageDesign(4, FIVE_FIELDS_THREE_TOP);
    for (int f = 1; f <= 5; ++f) {
        TFieldSlot& slot = pageTable[4].slot(f);
        slot = TFieldSlot{1, 1, 0, 1000 * f, 5000, 1000};
    }
    pageTable[4].slot(4).fieldUsed = 0;
    pageTable[4].slot(5).fieldLeft = 8000; // reaches beyond the right edge
    // FREEFORM takes each slot's position from the page table and leaves hidden any slot whose
    // fieldUsed is 0.
    model.makePageDesign(4, FREEFORM);
    EXPECT_TRUE(model.findTextField(4, 4)->isHidden());
    EXPECT_TRUE(model.findDescriptionLine(4, 4)->isHidden());
    EXPECT_FALSE(model.findTextField(4, 3)->isHidden());
    EXPECT_FALSE(model.findTextField(4, 5)->isHidden());
    // Slot 5 starts beyond the notebook, yet the field is clipped so that it ends exactly at the
    // notebook's right edge, 800.
    EXPECT_EQ(model.findTextField(4, 5)->geometry().right() + 1, 800);
    EXPECT_EQ(model.findTextField(4, 6), nullptr);
}

} // namespace

TEST_F(PageDesignApplyTest, AllPagesFollowANewNotebookSize)
{
    // Set so that makeAllPagesDesign covers both pages.
    model.numberOfPages = 2;
    model.makePageDesign(1, FOUR_FIELDS_SQUARES);
    model.makePageDesign(2, ONE_FIELD);
    const QRect before1 = model.findTextField(1, 1)->geometry();
    const QRect before2 = model.findTextField(2, 1)->geometry();

    notebook.resize(1010, 523);
    // Recomputed together with the resize, because makeAllPagesDesign places the elements from the
    // layout's grid.
    layout.metrics.grid = computeGrid(1010, 523);
    model.makeAllPagesDesign();

    EXPECT_NE(model.findTextField(1, 1)->geometry(), before1);
    EXPECT_NE(model.findTextField(2, 1)->geometry(), before2);
    EXPECT_EQ(pageTable[1].designCode, FOUR_FIELDS_SQUARES); // each page keeps its own design
    EXPECT_EQ(pageTable[2].designCode, ONE_FIELD);
    // After the resize, the right column still ends at the title's right edge.
    EXPECT_EQ(model.findTextField(1, 4)->geometry().right(), model.findTitleLine(1)->geometry().right());
}
