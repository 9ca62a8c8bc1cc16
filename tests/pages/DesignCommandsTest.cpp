// The design pickers from the real window's popup menus: a page design applied to the shown page, a
// category design that empties the category after asking.
#include "categories/CategoryStore.h"
#include "mainwindow/MainWindowFixture.h"
#include "pages/DesignTables.h"
#include "pages/ElementModel.h"
#include "pages/PagesAndTabs.h"
#include "pages/TextFieldControl.h"
#include "platform/TabStrip.h"
#include "platform/FileSystem.h"
#include "platform/RichEdit.h"
#include "shell/CategoryBar.h"
#include "shared/QWColorButton.h"
#include "shell/SaveIndicator.h"

#include <QLineEdit>

namespace {

// Both library pickers are replaced by one lambda that records the design it is offered. It
// returns pickerAnswer, or the current design when pickerAnswer is 0, which the commands treat as
// no change.
struct DesignCommands : MainWindowTest {
    std::vector<uint8_t> offered; // the current design each picker call got
    uint8_t pickerAnswer = 0;

    std::unique_ptr<TForm1> startWithPickers()
    {
        auto form = start();
        // The name, flag and number arguments are ignored.
        auto picker = [this](uint8_t current, const QString&, bool, uint64_t) {
            offered.push_back(current);
            return pickerAnswer ? pickerAnswer : current;
        };
        form->libraryCalls.getDesignPage = picker;
        form->libraryCalls.getDesignCategory = picker;
        return form;
    }
    // Counts visible text fields from field 1 upward and stops at the first hidden one.
    int visibleFields(TForm1& form, int page)
    {
        int n = 0;
        while (TElementModel::isElementVisible(form.pages()->elements().findTextField(page, n + 1)))
            ++n;
        return n;
    }
};

TEST_F(DesignCommands, ThePagesMenuAppliesTheChosenPageDesignToTheShownPage)
{
    auto form = startWithPickers();
    const int page = form->pages()->shownPage();
    const uint8_t before = form->pages()->pageTable[page].designCode;
    pickerAnswer = FIVE_FIELDS_TWO_LEFT_TOP_BIG;
    ASSERT_NE(before, pickerAnswer);
    form->pages()->mnuPageDesign->trigger();
    // Exactly one picker call, and it is offered the shown page's current design.
    ASSERT_EQ(offered, std::vector<uint8_t>{before});
    EXPECT_EQ(form->pages()->pageTable[page].designCode, FIVE_FIELDS_TWO_LEFT_TOP_BIG);
    EXPECT_EQ(visibleFields(*form, page), 5);
    EXPECT_TRUE(form->store()->categoryChanged);

    // Fewer fields with text in the ones that would go: asked, and No keeps the page.
    form->pages()->elements().findTextField(page, 3)->setPlainText("third");
    form->pages()->elements().findTextField(page, 4)->setPlainText("fourth");
    form->pages()->elements().findTextField(page, 1)->setPlainText("first");
    pickerAnswer = ONE_FIELD;
    // answerNext sets the reply for the next message box only.
    boxes.answerNext(platform::MessageAnswer::NO);
    form->pages()->mnuPageDesign->trigger();
    // Only the start of the message is compared.
    EXPECT_TRUE(boxes.lastText().startsWith("The choosen Page design has fewer fields"));
    EXPECT_EQ(form->pages()->pageTable[page].designCode, FIVE_FIELDS_TWO_LEFT_TOP_BIG);
    EXPECT_EQ(visibleFields(*form, page), 5);
}

TEST_F(DesignCommands, TheCategoryPopupAsksThenEmptiesAndLaysOutTheCategory)
{
    auto form = startWithPickers();
    const QString name = form->store()->getCategoryName();
    // Same design: nothing asked, nothing changed.
    const size_t boxesBefore = boxes.shown().size();
    // With pickerAnswer 0 the picker returns the current category design, so no question is asked
    // and the page count stays.
    form->categoryBar()->mnuCategoryDesign->trigger();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(boxes.shown().size(), boxesBefore);
    const int pagesBefore = form->pages()->numberOfPages();

    pickerAnswer = 4; // one page of ONE_FIELD
    boxes.answerNext(platform::MessageAnswer::NO);
    form->categoryBar()->mnuCategoryDesign->trigger();
    // The question names the category that would be emptied.
    EXPECT_EQ(boxes.lastText(),
        QStringLiteral("If you select a new Design, all the text of the Category will be deleted!\r\n"
                       "Do you really want to delete Category '%1'?")
            .arg(name));
    // Answering No leaves the pages untouched.
    EXPECT_EQ(form->pages()->numberOfPages(), pagesBefore);

    boxes.answerNext(platform::MessageAnswer::YES);
    form->categoryBar()->mnuCategoryDesign->trigger();
    EXPECT_EQ(form->pages()->numberOfPages(), 1);
    EXPECT_EQ(form->pages()->pageTable[1].designCode, ONE_FIELD);
    // Reading the new page table back gives design 4 again, so the laid-out pages match the
    // choice.
    EXPECT_EQ(getCategoryDesign(form->pages()->pageTable, 1), 4);
    // The tab shows the category name, or "-" when the name is empty.
    EXPECT_EQ(form->pages()->AdvTabSet->tabCaption(form->pages()->selectedTab()),
        name.isEmpty() ? QStringLiteral("-") : name);
    EXPECT_TRUE(form->store()->categoryChanged);
}

TEST_F(DesignCommands, AnUnknownCategoryDesignIsRefusedBeforeAnythingIsCleared)
{
    auto form = startWithPickers();
    const int page = form->pages()->shownPage();
    form->pages()->elements().findTextField(page, 1)->setPlainText("keep me");
    // This value is refused with a message, and the field keeps its text, so the check comes
    // before any clearing.
    pickerAnswer = 12;
    form->categoryBar()->mnuCategoryDesign->trigger();
    EXPECT_EQ(boxes.lastText(), "This Category Design is currently not supported!");
    EXPECT_EQ(form->pages()->elements().findTextField(page, 1)->toPlainText(), "keep me");
}

// Cancel in either picker changes nothing: a category unchanged before stays unchanged, unlocked and
// without the save indicator; one changed before stays changed.
TEST_F(DesignCommands, CancellingAPickerLeavesTheCategoryAsChangedAsItWas)
{
    auto form = startWithPickers();
    QWidget* indicator = form->saveIndicator()->cbtSaveButton;
    const QString file = form->store()->getCategoryFileAndPath();
    // Each picker is triggered with pickerAnswer 0, the cancel case. The category must stay
    // unchanged, the indicator hidden and the file writable.
    for (QAction* item : {form->pages()->mnuPageDesign, form->categoryBar()->mnuCategoryDesign}) {
        SCOPED_TRACE(item->objectName().toStdString());
        ASSERT_FALSE(form->store()->categoryChanged);
        item->trigger();
        EXPECT_FALSE(form->store()->categoryChanged);
        EXPECT_TRUE(indicator->isHidden());
        EXPECT_FALSE(platform::isReadOnly(file));
    }

    const int page = form->pages()->shownPage();
    // Taking the lock first makes the category changed and, as the last check shows, the file
    // read-only; a cancelled picker must keep all three.
    ASSERT_TRUE(form->store()->lockActualCategory());
    form->pages()->elements().findTextField(page, 1)->setPlainText("typed");
    form->pages()->mnuPageDesign->trigger();
    EXPECT_TRUE(form->store()->categoryChanged);
    EXPECT_FALSE(indicator->isHidden());
    EXPECT_TRUE(platform::isReadOnly(file));
}

} // namespace
