// The category bar in the real window: what it tells the window and the other areas when a category is
// chosen or renamed, and its popup's commands of other areas.
#include "MainWindowFixture.h"
#include "common/TestMouse.h"

#include "categories/CategoryStore.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowState.h"
#include "pages/ElementModel.h"
#include "pages/PagesAndTabs.h"
#include "platform/Clipboard.h"
#include "platform/TabStrip.h"
#include "shell/CategoryBar.h"
#include "shell/ColumnFiles.h"

#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

namespace {

// Each test reaches the shown window's category bar through bar(), which returns it by reference,
// so the tests act on the bar the window itself uses.
struct CategoryBarWindow : ShownWindowTest {
    TCategoryBar& bar() const { return *form->categoryBar(); }
};

TEST_F(CategoryBarWindow, ChoosingACategoryResetsTheSearchHitThePageChoiceAndEndsFreeformEditing)
{
    // Three pieces of state are set up first, and the assertions after the click check that
    // choosing a category resets or sets each one. userDataChanged is cleared here so that its
    // being true afterwards can only come from the click.
    form->state()->setSearchState(TSearchState::Found);
    form->pages()->lastSelectionWasPage = true;
    form->userDataChanged = false;
    click(bar().button(2));
    // ASSERT rather than EXPECT: if the switch to button 2 did not happen, the checks on what the
    // switch resets would mean nothing.
    ASSERT_EQ(bar().actualCategory, 2);
    EXPECT_EQ(form->state()->searchState(), TSearchState::Idle);
    EXPECT_FALSE(form->pages()->lastSelectionWasPage);
    EXPECT_TRUE(form->userDataChanged);

    // The command is run by its registered name, and trigger returns false when no command has
    // that name. The assertion therefore also checks that freeform mode is really on before the
    // next click.
    ASSERT_TRUE(form->commands()->trigger(QStringLiteral("mnuFreeformModeStartClick")));
    ASSERT_TRUE(form->state()->freeformModeOn());
    // Choosing a category while freeform editing is on must end that editing as part of the
    // switch.
    click(bar().button(3));
    EXPECT_EQ(bar().actualCategory, 3);
    EXPECT_FALSE(form->state()->freeformModeOn());
}

TEST_F(CategoryBarWindow, ARenamedCategoryNamesItsUnnamedPage)
{
    click(bar().button(4));
    const int tab = form->pages()->selectedTab();
    // The test gives the shown tab the caption "-", which stands for an unnamed page that the
    // rename of category 4 is expected to name as well.
    form->pages()->AdvTabSet->setTabCaption(tab, QStringLiteral("-"));
    bar().renameShownCategory();
    ASSERT_FALSE(form->pages()->edtRename->isHidden());
    form->pages()->edtRename->setText(QStringLiteral("Garden"));
    // Return commits the rename. It hides the editor and puts the new name both on category 4 of
    // column 1 and on the tab that was captioned "-".
    sendKey(form->pages()->edtRename, Qt::Key_Return);
    EXPECT_TRUE(form->pages()->edtRename->isHidden());
    EXPECT_EQ(form->columns()->category(1, 4).categoryName, QStringLiteral("Garden"));
    EXPECT_EQ(form->pages()->AdvTabSet->tabCaption(tab), QStringLiteral("Garden"));
}

TEST_F(CategoryBarWindow, PopupCopiesAndPastesAWholeCategory)
{
    // The copy is expected to land in this in-memory clipboard, and the test checks it through its
    // content.
    platform::MemoryClipboard clipboard;
    form->columns()->category(1, 1).categoryName = QStringLiteral("Source");
    // The name was written into the store directly, so the bar is refreshed before its button 1 is
    // copied.
    bar().refreshColumns();
    // popupButton stands for the button the popup was opened on; it decides which category the
    // copy and the paste act on.
    bar().popupButton = bar().button(1);
    bar().mnuCopyCategory->trigger();
    ASSERT_TRUE(clipboard.content.has_value());

    click(bar().button(2));
    bar().popupButton = bar().button(2);
    // Calling the popup handler by hand updates the menu's items. Paste is enabled only because
    // the clipboard now holds a category.
    bar().pmnCategoriesMenuOnPopup();
    ASSERT_TRUE(bar().mnuPasteCategory->isEnabled());
    // Pasting over category 2 asks a question first, and the queued YES lets the paste go through.
    boxes.answerNext(platform::MessageAnswer::YES);
    bar().mnuPasteCategory->trigger();
    EXPECT_EQ(form->columns()->category(1, 2).categoryName, QStringLiteral("Source"));
}

TEST_F(CategoryBarWindow, DropsWaitWhileAPageLayoutIsEdited)
{
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/data/a.txt"))});
    form->state()->setFreeformModeOn(true);
    QDragEnterEvent enter(QPoint(3, 3), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    // With freeform mode on, a file drag that enters a category button is refused. The same drag
    // is accepted once the mode is off.
    QApplication::sendEvent(bar().buttons[3], &enter);
    EXPECT_FALSE(enter.isAccepted());
    form->state()->setFreeformModeOn(false);
    QDragEnterEvent again(QPoint(3, 3), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar().buttons[3], &again);
    EXPECT_TRUE(again.isAccepted());
}

// On a folder that cannot be written, one click on another category asks once whether to try the save
// again: the press and the release of the click are one choice.
TEST_F(CategoryBarWindow, ARefusedSwitchAsksItsRetryQuestionOncePerClick)
{
    TTextFieldControl* field = form->pages()->elements().findTextField(1, 1);
    field->setFocus();
    typeText(field, QStringLiteral("unsaved"));
    // Making both the create and the rename fail for every path ensures the save of category 1
    // before the switch fails.
    platform::injectFileFault(platform::FileOp::Create, QStringLiteral("*"));
    platform::injectFileFault(platform::FileOp::Rename, QStringLiteral("*"));
    boxes.clear();
    // Four NO answers are queued, more than one click should use, so an extra question within the
    // same click shows in the count instead of going unanswered.
    for (int i = 0; i < 4; ++i)
        boxes.answerNext(platform::MessageAnswer::NO);
    // The expected retry question names the file of column 1, category 1, where the unsaved text
    // belongs.
    const QString question = categorySaveRetryQuestion(path("01-01-Category.cvw"));

    click(bar().button(2));
    // Exactly one question for one click, with its press and release counted as a single choice.
    // On failure, every message shown is joined into the output.
    EXPECT_EQ(boxes.texts().count(question), 1) << boxes.texts().join(u'|').toStdString();
    // A refused save keeps category 1 chosen and the typed text still in its field.
    EXPECT_EQ(bar().actualCategory, 1);
    EXPECT_EQ(field->toPlainText(), "unsaved");

    // The next click is a new choice: it asks again, once.
    click(bar().button(2));
    EXPECT_EQ(boxes.texts().count(question), 2) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(bar().actualCategory, 1);

    // Once the faults are cleared, the save succeeds, the switch goes through and the file holds
    // the typed text.
    platform::clearFileFaults();
    click(bar().button(2));
    EXPECT_EQ(bar().actualCategory, 2);
    EXPECT_TRUE(bytesOf(path("01-01-Category.cvw")).contains("unsaved"));
}

} // namespace
