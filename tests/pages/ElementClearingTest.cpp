/*
 * Tests the clearing of page elements on a PagesFixture. clearTextField must strip a rich text
 * field of its text, colours, styles and alignment, and leave it typing plain text in the user's
 * current main font at the layout's field font size. ClearWholeCategory must empty titles,
 * descriptions and fields on every page, hidden ones included. It resets backgrounds and title
 * font values, cuts the category to two tabs captioned "-" with an identity tab map and tab 0
 * selected, and keeps page designs and visibility. Optionally it clears the shown category, spares
 * what a refill will rewrite, and goes past pages that lack a title line.
 */
#include "common/PagesFixture.h"
#include "categories/ElementColors.h"
#include "pages/ElementClearing.h"
#include "shared/LoadSaveColumn.h"
#include "shared/ZoomHelper.h"

#include <QScrollBar>

namespace {

using ElementClearingTest = PagesFixture;

TEST_F(ElementClearingTest, ClearedTextFieldTypesPlainTextInTheUsersFont)
{
    TTextFieldControl* rich = field(1, 1);
    // The user's font settings changed since the field was made.
    elements().settings.userFontMain = QStringLiteral("DejaVu Sans");
    // The font size is a layout setting shared with the fixture, so the test saves it and restores
    // it at the end.
    const int savedSize = host.layout.textFieldFontSize;
    host.layout.textFieldFontSize = 13;
    rich->setPlainText(QStringLiteral("old words"));
    rich->selectAll();
    // Every character attribute is set on the whole text, protection included, so the checks after
    // clearing show that each one was dropped and not only the text.
    platform::TTextAttributes loud;
    loud.name = QStringLiteral("Courier");
    loud.size = 30;
    loud.color = Qt::red;
    loud.backColor = Qt::yellow;
    loud.bold = loud.italic = loud.underline = loud.protect = true;
    rich->setSelAttributes(loud, platform::ATTR_ALL);
    platform::TParaAttributes centred;
    centred.alignment = Qt::AlignHCenter;
    rich->setParaAttributes(centred, platform::PARA_ALIGNMENT);
    // A non-default background that the clear must reset.
    setElementBackgroundValue(rich, 0x0070FE70);

    clearTextField(rich, elements());
    clearTextField(nullptr, elements()); // nothing to do

    EXPECT_TRUE(rich->toPlainText().isEmpty());
    EXPECT_EQ(elementBackgroundValue(rich), 0x00FFFFFFu);
    EXPECT_EQ(rich->font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(rich->paraAttributes().alignment, Qt::AlignLeft);
    // The reset is checked through what a newly typed word gets, since an emptied document alone
    // would not show whether the insertion format was cleared.
    rich->insertPlainText(QStringLiteral("new"));
    rich->setSelection(0, 3);
    const platform::TTextAttributes typed = rich->selAttributes();
    EXPECT_EQ(typed.name, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(typed.size, 13);
    // Invalid colours mean no explicit colour is applied to the new text.
    EXPECT_FALSE(typed.color.isValid());
    EXPECT_FALSE(typed.backColor.isValid());
    EXPECT_FALSE(typed.bold || typed.italic || typed.underline || typed.strikeOut || typed.protect);
    host.layout.textFieldFontSize = savedSize;
}

// A category of 12 pages with text everywhere, hidden elements and pages included, shown through a
// permuted tab map with tab 7 selected.
struct WholeCategoryTest : PagesFixture {
    void fill()
    {
        ASSERT_TRUE(pages->setNumberOfPagesAndTabs(12));
        // Every page up to MAX_PAGES is filled, not just the 12 with tabs, so the clearing is seen
        // reaching pages beyond the tab count.
        for (int page = 1; page <= MAX_PAGES; ++page) {
            title(page)->setText(QStringLiteral("title %1").arg(page));
            setElementFontValue(title(page), 0x000000FF);
            for (int k = 1; k <= 3; ++k) {
                description(page, k)->setText(QStringLiteral("de %1").arg(k));
                setElementBackgroundValue(description(page, k), 0x00E8E8E8);
                field(page, k)->setPlainText(QStringLiteral("text %1 %2").arg(page).arg(k));
                setElementBackgroundValue(field(page, k), 0x0066FFFF);
            }
            // One description and one field per page are hidden, so the test proves that hidden
            // elements are emptied too.
            description(page, 2)->hide();
            field(page, 3)->hide();
            pages->pageTable[page].designCode = THREE_FIELDS_VERTICAL;
        }
        for (int t = 0; t < 12; ++t)
            pages->AdvTabSet->setTabCaption(t, QStringLiteral("tab %1").arg(t));
        // Two swaps, one reaching index 40, leave the tab map non-identity so that its reset can
        // be observed.
        std::swap(pages->tabToPage[0], pages->tabToPage[5]);
        std::swap(pages->tabToPage[7], pages->tabToPage[40]);
        pages->selectTab(7);
    }
};

TEST_F(WholeCategoryTest, LeavesTwoUnnamedTabsOnEmptyPagesWithTheirDesigns)
{
    fill();
    TCategory shown{QStringLiteral("Work"), CATEGORYRED};
    // Passing false keeps the shown category's name and colour.
    ASSERT_TRUE(ClearWholeCategory(*pages, false, &shown));

    EXPECT_EQ(pages->numberOfPages(), 2);
    EXPECT_EQ(pages->AdvTabSet->captions(), (QStringList{"-", "-"}));
    EXPECT_EQ(pages->selectedTab(), 0);
    EXPECT_EQ(pages->tabToPage, identityTabToPage());
    EXPECT_EQ(pages->ntbNotebook->currentIndex(), 0);
    // The notebook and the scroll bar go back to their first position along with the tab.
    EXPECT_EQ(pages->scbScrollBar->value(), 1);
    for (int page = 1; page <= MAX_PAGES; ++page) {
        EXPECT_TRUE(title(page)->text().isEmpty()) << page;
        EXPECT_EQ(elementFontValue(title(page)), 0u) << page;
        for (int k = 1; k <= 3; ++k) {
            EXPECT_TRUE(description(page, k)->text().isEmpty()) << page << "/" << k;
            EXPECT_EQ(elementBackgroundValue(description(page, k)), 0x00FFFFFFu);
            EXPECT_TRUE(field(page, k)->toPlainText().isEmpty()) << page << "/" << k;
            EXPECT_EQ(elementBackgroundValue(field(page, k)), 0x00FFFFFFu);
        }
        // Layout and visibility are left to whatever fills the page next.
        EXPECT_EQ(pages->pageTable[page].designCode, THREE_FIELDS_VERTICAL);
        EXPECT_TRUE(field(page, 3)->isHidden());
    }
    EXPECT_EQ(shown, (TCategory{QStringLiteral("Work"), CATEGORYRED})) << "kept without clearName";
    // No message box may appear while clearing.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
}

TEST_F(WholeCategoryTest, ClearNameEmptiesTheShownCategorysNameAndColour)
{
    fill();
    TCategory shown{QStringLiteral("Work"), CATEGORYRED};
    ASSERT_TRUE(ClearWholeCategory(*pages, true, &shown));
    EXPECT_EQ(shown, TCategory{});
    // A null category pointer with clearName set is accepted and the call still succeeds.
    EXPECT_TRUE(ClearWholeCategory(*pages, true, nullptr));
}

TEST_F(WholeCategoryTest, LeavesToTheRefillWhatItSetsAnewAndClearsTheRest)
{
    fill();
    elements().settings.userFontMain = QStringLiteral("DejaVu Sans");
    // Page 1: title shown, field 1 gets text, description 2 shown. Page 2: nothing shown, no text.
    TCategoryRefill refill;
    // Each entry is one page: whether its title is shown, then description flags by number, then
    // field-text flags by number.
    refill.pages.push_back({true, {false, true}, {true, false}});
    refill.pages.push_back({false, {false}, {false}});
    ASSERT_TRUE(ClearWholeCategory(*pages, false, nullptr, &refill));

    EXPECT_EQ(title(1)->text(), QStringLiteral("title 1")) << "the refill writes it";
    EXPECT_EQ(description(1, 2)->text(), QStringLiteral("de 2"));
    // Spared elements keep their old content, but a spared field still takes the user's main font.
    EXPECT_EQ(field(1, 1)->toPlainText(), QStringLiteral("text 1 1")) << "its new text replaces it";
    EXPECT_EQ(field(1, 1)->font().family(), QStringLiteral("DejaVu Sans")) << "the one thing text does not bring";
    EXPECT_TRUE(description(1, 1)->text().isEmpty());
    EXPECT_TRUE(field(1, 2)->toPlainText().isEmpty());
    EXPECT_TRUE(field(1, 3)->toPlainText().isEmpty());
    // Page 2 is in the refill but shows nothing, so it is cleared like the pages after it.
    for (int page = 2; page <= MAX_PAGES; ++page) {
        EXPECT_TRUE(title(page)->text().isEmpty()) << page;
        for (int k = 1; k <= 3; ++k) {
            EXPECT_TRUE(description(page, k)->text().isEmpty()) << page << "/" << k;
            EXPECT_TRUE(field(page, k)->toPlainText().isEmpty()) << page << "/" << k;
        }
    }
    EXPECT_EQ(pages->numberOfPages(), 2);
    EXPECT_EQ(pages->tabToPage, identityTabToPage());
}

TEST_F(WholeCategoryTest, APageWithoutTitleLineDoesNotStopTheClearing)
{
    // Pages 1 and 2 made, page 3 created by showing it only, page 4 filled afterwards.
    title(1)->setText(QStringLiteral("one"));
    title(2)->setText(QStringLiteral("two"));
    pages->showNotebookPage(2);
    title(4)->setText(QStringLiteral("four"));
    // Page 3 has no title line. The clearing must carry on past it to page 4 and must not create
    // the missing line.
    ASSERT_EQ(elements().findTitleLine(3), nullptr);
    ClearWholeCategory(*pages, false, nullptr);
    EXPECT_TRUE(title(4)->text().isEmpty());
    EXPECT_EQ(elements().findTitleLine(3), nullptr) << "clearing creates nothing";
}

} // namespace
