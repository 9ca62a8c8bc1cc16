/*
 * Drives the page notebook and its tab strip through the operations a user reaches by menu,
 * button, mouse, key and scroll bar: inserting, deleting, moving, dragging, renaming and selecting
 * pages. tabToPage maps each tab index to a zero-based notebook page, so reordering tabs reorders
 * map entries and captions, not notebook pages. A deleted page waits, cleared, beyond the page
 * count until the next insert reuses it. The fixture swaps in the host's lock and design hooks and
 * answers message boxes. expectConsistent checks after each step that the map, captions, titles,
 * notebook, scroll bar and pageShown agree.
 */
#include "common/PagesTestSupport.h"
#include "common/PagesFixture.h"
#include "pages/DesignTables.h"
#include "pages/PagesAndTabs.h"
#include "platform/MessageBoxes.h"
#include "platform/TabStrip.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>
#include <set>

using platform::MessageAnswer;

namespace {

struct PagesAndTabsTest : PagesFixture {
    // When false, the lock hook refuses, and every operation that changes pages is expected to
    // leave everything as it was.
    bool lockGranted = true;
    // Set from the pageShown signal.
    int actualPage = 0;
    // Counts calls to the design hook, so a test can check that an insert applies exactly one
    // design.
    int designsApplied = 0;
    QStringList questions;
    bool answerYes = true;

    void SetUp() override
    {
        PagesFixture::SetUp();
        host.lock = [this] { return lockGranted; };
        QObject::connect(pages.get(), &TPagesAndTabs::pageShown, [this](int page) { actualPage = page; });
        // Creates the page's elements, records the design code and shows text field 1, so later
        // lookups of the title and field 1 find widgets.
        host.design = [this](int page, uint8_t code) {
            ++designsApplied;
            pages->elements().createPage(page);
            pages->pageTable[page].designCode = code;
            pages->elements().getTextFieldIfMissingCreate(page, 1)->show();
        };
        // Only yes/no boxes count as questions. Other boxes, such as the invalid page number
        // error, get their buttons' escape answer and are not added to questions.
        boxes.onShow([this](const platform::MessageRequest& box) {
            if (box.buttons != platform::MessageButtons::YES_NO)
                return platform::escapeAnswer(box.buttons);
            questions << box.text;
            return answerYes ? MessageAnswer::YES : MessageAnswer::NO;
        });
    }

    // A category of the given page names, the first tab selected, every page holding its name as title.
    void load(const QStringList& names)
    {
        // Refused for counts outside 1 to 50, so a load with 0 or more than 50 names stops here.
        ASSERT_TRUE(pages->setNumberOfPagesAndTabs(int(names.size())));
        for (int t = 0; t < names.size(); ++t) {
            pages->AdvTabSet->setTabCaption(t, names[t]);
            // The map is zero-based and the element functions are one-based, hence the + 1.
            QLineEdit* title = pages->elements().getTitleLineOfPageIfMissingCreate(pages->tabToPage[size_t(t)] + 1);
            title->setText(names[t]);
            title->show();
        }
        // Selected last, so every test starts from tab 0.
        pages->selectTab(0);
    }

    QStringList captions() const { return pages->AdvTabSet->captions(); }

    // Every tab shows a distinct page, each page keeps its caption (the title carries the name), and the
    // notebook, scroll bar and actualPage follow the selected tab.
    void expectConsistent()
    {
        const int n = pages->numberOfPages();
        ASSERT_EQ(pages->AdvTabSet->count(), n);
        std::set<int> distinct;
        // All MAX_PAGES entries are checked, not just the first n, because pages beyond the count
        // must stay in the map too.
        for (int t = 0; t < MAX_PAGES; ++t)
            distinct.insert(pages->tabToPage[size_t(t)]);
        EXPECT_EQ(distinct.size(), size_t(MAX_PAGES)) << "the tab map is no permutation";
        for (int t = 0; t < n; ++t) {
            const QString caption = pages->AdvTabSet->tabCaption(t);
            // A nameless page shows "-", and its title may still hold text (see RenamingAPage), so
            // there is nothing to compare.
            if (caption == "-")
                continue;
            QLineEdit* title = pages->elements().findTitleLine(pages->tabToPage[size_t(t)] + 1);
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->text(), caption) << "tab " << t;
        }
        const int tab = pages->selectedTab();
        ASSERT_GE(tab, 0);
        ASSERT_LT(tab, n);
        EXPECT_EQ(pages->ntbNotebook->currentIndex(), pages->tabToPage[size_t(tab)]);
        EXPECT_EQ(pages->scbScrollBar->value(), tab + 1);
        EXPECT_EQ(pages->scbScrollBar->maximum(), n);
        // actualPage carries the one-based tab position, not the notebook page. After the mouse
        // drag below, tab 4 shows page 1, yet actualPage must be 5.
        EXPECT_EQ(actualPage, tab + 1);
    }
};

// A single page cannot be deleted, so the delete button is hidden and its deactivated image is
// shown instead.
TEST_F(PagesAndTabsTest, StartsWithOnePageShown)
{
    EXPECT_EQ(pages->numberOfPages(), 1);
    EXPECT_EQ(captions(), QStringList({"-"}));
    EXPECT_EQ(pages->ntbNotebook->currentIndex(), 0);
    EXPECT_TRUE(pages->imgDeleteTab->isHidden());
    EXPECT_FALSE(pages->imgDeleteTabDeactivated->isHidden());
}

TEST_F(PagesAndTabsTest, InsertPutsAnEmptyOneFieldPageBehindTheSelectedTab)
{
    load({"A", "B", "C", "D", "E"});
    pages->selectTab(2);
    // The new page takes the first notebook page beyond the old count, 6 for five pages, and its
    // tab goes right after the selected tab 2.
    pages->InsertPage();
    EXPECT_EQ(pages->numberOfPages(), 6);
    EXPECT_EQ(captions(), QStringList({"A", "B", "C", "-", "D", "E"}));
    EXPECT_EQ(pages->selectedTab(), 3);
    const int newPage = pages->shownPage();
    EXPECT_EQ(newPage, 6); // the notebook page beyond the old count
    EXPECT_EQ(pages->pageTable[newPage].designCode, ONE_FIELD);
    EXPECT_EQ(designsApplied, 1);
    expectConsistent();

    // Inserting behind the last tab needs no moves; behind the first, five.
    pages->selectTab(5);
    pages->InsertPage();
    EXPECT_EQ(pages->selectedTab(), 6);
    pages->selectTab(0);
    // Inserting after tab 0 puts the new tab at 1 and shifts every tab after it.
    pages->InsertPage();
    EXPECT_EQ(captions(), QStringList({"A", "-", "B", "C", "-", "D", "E", "-"}));
    EXPECT_EQ(pages->selectedTab(), 1);
    expectConsistent();
}

TEST_F(PagesAndTabsTest, InsertReusesAPageClearedByAnEarlierDelete)
{
    load({"A", "B", "C"});
    pages->elements().getTextFieldIfMissingCreate(2, 1)->setPlainText(QStringLiteral("old text"));
    pages->selectTab(1);
    // Deleting tab 1 clears page 2 and parks it beyond the count, and the next insert picks it up
    // again.
    pages->mnuDeletePageClick();
    EXPECT_EQ(captions(), QStringList({"A", "C"}));
    pages->InsertPage();
    EXPECT_EQ(pages->shownPage(), 2); // the deleted page's notebook page comes back
    EXPECT_TRUE(pages->elements().findTextField(2, 1)->toPlainText().isEmpty());
    EXPECT_TRUE(pages->elements().findTitleLine(2)->text().isEmpty());
    expectConsistent();
}

TEST_F(PagesAndTabsTest, FiftyPagesIsTheLimit)
{
    QStringList names;
    for (int i = 1; i <= 49; ++i)
        names << QStringLiteral("P%1").arg(i);
    load(names);
    EXPECT_FALSE(pages->imgNewTab->isHidden());
    pages->InsertPage();
    EXPECT_EQ(pages->numberOfPages(), 50);
    // At 50 pages the new-tab button is swapped for its deactivated image.
    EXPECT_TRUE(pages->imgNewTab->isHidden());
    EXPECT_FALSE(pages->imgNewTabDeactivated->isHidden());
    // Even with a page in the clipboard, paste is disabled at the limit.
    host.pageInClipboard = true;
    pages->pmnPagesMenuOnPopup();
    EXPECT_FALSE(pages->mnuInsertPage->isEnabled());
    EXPECT_FALSE(pages->mnuPastePage->isEnabled());

    // A 51st page is refused and changes nothing, whichever way it is asked for.
    const QStringList before = captions();
    const auto mapBefore = pages->tabToPage;
    const int tab = pages->selectedTab();
    // Cleared so only the refusals are seen: the two attempts below together show exactly one
    // error box.
    boxes.clear();
    pages->InsertPage();
    pages->imgNewTabClick();
    EXPECT_EQ(pages->numberOfPages(), 50);
    EXPECT_EQ(captions(), before);
    EXPECT_EQ(pages->tabToPage, mapBefore);
    EXPECT_EQ(pages->selectedTab(), tab);
    EXPECT_EQ(boxes.texts(), QStringList({"Error! Invalid Page Number!"}));
    expectConsistent();
}

TEST_F(PagesAndTabsTest, CountsOutsideOneToFiftyAreRefused)
{
    load({"A", "B", "C"});
    pages->selectTab(2);
    // Each bad count shows the error and changes neither the count, the captions nor the
    // selection.
    for (int bad : {0, -1, 51}) {
        boxes.clear();
        EXPECT_FALSE(pages->setNumberOfPagesAndTabs(bad));
        EXPECT_EQ(boxes.lastText(), "Error! Invalid Page Number!");
        EXPECT_EQ(pages->numberOfPages(), 3);
        EXPECT_EQ(captions(), QStringList({"A", "B", "C"}));
        expectConsistent();
    }
}

TEST_F(PagesAndTabsTest, DeletingMovesTheClearedPageBeyondTheCount)
{
    load({"A", "B", "C"});
    // The question quotes the caption. Page 1's title is cleared and the page moves to map
    // position 2, just beyond the new count of 2.
    pages->mnuDeletePageClick(); // tab 0 of 3
    EXPECT_EQ(questions, QStringList({"Do you really want to delete the Page 'A'?"}));
    EXPECT_EQ(captions(), QStringList({"B", "C"}));
    EXPECT_EQ(pages->selectedTab(), 0);
    EXPECT_EQ(pages->tabToPage[2], 0); // page 1 waits, cleared, beyond the count
    EXPECT_TRUE(pages->elements().findTitleLine(1)->text().isEmpty());
    expectConsistent();

    // The last page is never deleted (and never cleared).
    pages->setNumberOfPagesAndTabs(1);
    // Neither the menu item nor the button deletes the last remaining page, and page 2 keeps its
    // title "B".
    pages->mnuDeletePageClick();
    pages->imgDeleteTabClick();
    EXPECT_EQ(pages->numberOfPages(), 1);
    EXPECT_EQ(pages->elements().findTitleLine(2)->text(), "B");
}

TEST_F(PagesAndTabsTest, DeletingTheSelectedLastTabShowsItsNewNeighbour)
{
    load({"A", "B", "C", "D"});
    pages->selectTab(3);
    // After deleting the selected last tab, the notebook shows the new last tab's page 3 (index
    // 2), not the cleared page 4.
    pages->mnuDeletePageClick();
    EXPECT_EQ(captions(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(pages->selectedTab(), 2);
    EXPECT_EQ(pages->ntbNotebook->currentIndex(), 2); // not the cleared page 4
    expectConsistent();
}

TEST_F(PagesAndTabsTest, DeleteAsksOnlyForAPageWithContentAndNoKeepsIt)
{
    load({"A", "-", "C"});
    // load wrote "-" into this title, so it is cleared to make the page truly empty.
    pages->elements().findTitleLine(2)->clear();
    pages->selectTab(1);
    pages->mnuDeletePageClick(); // empty title, caption "-", no fields: no question
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(captions(), QStringList({"A", "C"}));

    answerYes = false;
    // Page "C" is now selected and has a title, so the question is asked; answering no keeps it.
    pages->mnuDeletePageClick();
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(captions(), QStringList({"A", "C"}));

    // Text in a hidden field still counts as content.
    load({"-", "B"});
    pages->elements().findTitleLine(1)->clear();
    // Field 1 exists but is not shown, yet its text alone makes the page count as having content.
    pages->elements().getTextFieldIfMissingCreate(1, 1)->setPlainText(QStringLiteral("x"));
    questions.clear();
    pages->mnuDeletePageClick();
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(pages->numberOfPages(), 2);
}

TEST_F(PagesAndTabsTest, MovingAndDraggingSwapNeighboursWithTheirCaptions)
{
    load({"A", "B", "C", "D", "E"});
    pages->selectTab(2);
    pages->mnuMovePageLeftClick();
    EXPECT_EQ(captions(), QStringList({"A", "C", "B", "D", "E"}));
    EXPECT_EQ(pages->selectedTab(), 1);
    pages->mnuMovePageRightClick();
    pages->mnuMovePageRightClick();
    EXPECT_EQ(captions(), QStringList({"A", "B", "D", "C", "E"}));
    expectConsistent();

    pages->selectTab(0);
    // Moves past either end do nothing.
    pages->mnuMovePageLeftClick(); // nothing left of tab 0
    pages->selectTab(4);
    pages->mnuMovePageRightClick();
    EXPECT_EQ(captions(), QStringList({"A", "B", "D", "C", "E"}));

    struct Drag {
        int from, to;
        QStringList after;
    };
    for (const Drag& d : {Drag{0, 4, {"B", "D", "C", "E", "A"}}, Drag{4, 0, {"A", "B", "D", "C", "E"}},
             Drag{1, 2, {"A", "D", "B", "C", "E"}}}) {
        // A drag moves one tab to the target and shifts the tabs in between rather than swapping
        // them, so {A,B,D,C,E} dragged from 0 to 4 becomes {B,D,C,E,A}.
        pages->AdvTabSet->setSelectedIndex(d.to); // the strip selects the target before it reports
        pages->advTabSetTabMoved(d.from, d.to);
        EXPECT_EQ(captions(), d.after) << d.from << "->" << d.to;
        EXPECT_EQ(pages->selectedTab(), d.to);
        expectConsistent();
    }
}

TEST_F(PagesAndTabsTest, DraggingATabWithTheMouseMovesItsPage)
{
    load({"A", "B", "C", "D", "E"});
    platform::TabStrip* strip = pages->AdvTabSet;
    // A real mouse drag moves tab 0 to the end while its page stays page 1, now shown under tab 4.
    pagestest::drag(strip, strip->tabRect(0).center(), strip->tabRect(4).center());
    EXPECT_EQ(captions(), QStringList({"B", "C", "D", "E", "A"}));
    EXPECT_EQ(pages->selectedTab(), 4);
    EXPECT_EQ(pages->shownPage(), 1);
    expectConsistent();
}

TEST_F(PagesAndTabsTest, ARefusedLockChangesNothing)
{
    load({"A", "B", "C"});
    pages->selectTab(1);
    // With the lock refused, no operation below may change the map or captions, open the rename
    // editor or ask a question.
    lockGranted = false;
    const auto mapBefore = pages->tabToPage;
    pages->InsertPage();
    pages->mnuDeletePageClick();
    pages->mnuMovePageLeftClick();
    pages->mnuMovePageRightClick();
    pages->AdvTabSet->setSelectedIndex(2);
    pages->advTabSetTabMoved(1, 2);
    pages->renamePage();
    EXPECT_EQ(captions(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(pages->tabToPage, mapBefore);
    EXPECT_TRUE(pages->edtRename->isHidden());
    EXPECT_TRUE(questions.isEmpty());
    expectConsistent();
}

TEST_F(PagesAndTabsTest, RenamingAPage)
{
    load({"A", "B"});
    QLineEdit* title2 = pages->elements().findTitleLine(2);
    title2->clear();
    pages->selectTab(1);

    pages->renamePage();
    ASSERT_FALSE(pages->edtRename->isHidden());
    EXPECT_EQ(pages->renameTag(), TPagesAndTabs::RENAME_PAGE);
    EXPECT_EQ(pages->edtRename->text(), "B");
    const QRect tab = pages->AdvTabSet->tabRect(1);
    // The editor is placed from the selected tab's rectangle, 8 pixels wider than the tab and as
    // high as the strip's tabs.
    EXPECT_EQ(pages->edtRename->geometry(),
        QRect(64 + tab.left() + 2, 640 + tab.top(), tab.width() + 8, pages->AdvTabSet->tabHeight()));
    pages->edtRename->setText(QStringLiteral("Notes"));
    pages->RenameFinished();
    EXPECT_TRUE(pages->edtRename->isHidden());
    // renameTag goes back to RENAME_NONE once the rename is committed.
    EXPECT_EQ(pages->renameTag(), TPagesAndTabs::RENAME_NONE);
    EXPECT_EQ(captions(), QStringList({"A", "Notes"}));
    // The title was empty, so it takes the new name.
    EXPECT_EQ(title2->text(), "Notes"); // an empty title takes the name

    pages->renamePage();
    pages->edtRename->setText(QStringLiteral("Other"));
    pages->RenameFinished();
    EXPECT_EQ(title2->text(), "Notes"); // a title with text keeps it

    pages->renamePage();
    pages->edtRename->clear();
    pages->RenameFinished();
    // An empty name shows as "-" and leaves the title untouched.
    EXPECT_EQ(captions(), QStringList({"A", "-"}));
    EXPECT_EQ(title2->text(), "Notes");
}

TEST_F(PagesAndTabsTest, ARenameIsCommittedByEnterAndByTheNextTabClick)
{
    load({"A", "B", "C"});
    pages->renamePage();
    pages->edtRename->setText(QStringLiteral("First"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(pages->edtRename, &enter);
    EXPECT_EQ(captions(), QStringList({"First", "B", "C"}));

    pages->renamePage();
    pages->edtRename->setText(QStringLiteral("Second"));
    // The pending rename is committed to tab 0, the tab under the editor, before tab 2 is selected
    // and shown.
    pages->selectTab(2); // the click on another tab commits first, for the tab under the editor
    EXPECT_EQ(captions(), QStringList({"Second", "B", "C"}));
    EXPECT_EQ(pages->selectedTab(), 2);
    EXPECT_EQ(pages->ntbNotebook->currentIndex(), 2);

    // Double click on a tab opens the editor for it.
    platform::TabStrip* strip = pages->AdvTabSet;
    // A double click on tab 1 opens the editor for that tab with its current caption.
    pagestest::doubleClick(strip, strip->tabRect(1).center());
    EXPECT_EQ(pages->renameTag(), TPagesAndTabs::RENAME_PAGE);
    EXPECT_EQ(pages->renamedTabIndex, 1);
    EXPECT_EQ(pages->edtRename->text(), "B");
}

// However a rename ends (Enter, Esc, a click on another tab), the focus goes to the shown page's title
// with the caret after its text and nothing selected, so the next key adds to the title. Left to the
// focus chain, a hidden editor hands the focus on with a reason that selects a whole title.
TEST_F(PagesAndTabsTest, AFinishedRenameLeavesTheTitleFocusedWithNothingSelected)
{
    // A title that already holds text, so a selected title or a misplaced caret would show in the
    // checks below.
    load({"Week 51 plan", "B", "C"});
    form.show();
    // The form is shown and made active so the focus and focusWidget checks work.
    QApplication::setActiveWindow(&form);
    struct TEnd {
        const char* what;
        std::function<void()> end;
        int tab; // shown afterwards
    };
    const TEnd ends[] = {
        {"Enter",
            [&] {
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(pages->edtRename, &enter);
            },
            0},
        {"Esc", [&] { pages->cancelRename(); }, 0},
        {"another tab", [&] { pages->selectTab(2); }, 2},
    };
    for (const TEnd& e : ends) {
        SCOPED_TRACE(e.what);
        pages->selectTab(0);
        pages->renamePage();
        ASSERT_TRUE(pages->edtRename->hasFocus());
        e.end();
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // The focus lands on the title of the page shown after the rename ends, which is tab 2's
        // page when another tab was clicked.
        ASSERT_EQ(line, title(pages->tabToPage[size_t(e.tab)] + 1));
        EXPECT_FALSE(line->hasSelectedText());
        EXPECT_EQ(line->cursorPosition(), line->text().size());
    }
}

TEST_F(PagesAndTabsTest, RightClickSelectsTheTabUnderThePointerAndOpensTheMenuOnlyThere)
{
    load({"A", "B", "C"});
    platform::TabStrip* strip = pages->AdvTabSet;
    int popups = 0;
    QObject::connect(strip, &platform::TabStrip::popupRequested, [&] { ++popups; });

    // A right click beside the tabs neither changes the selection nor asks for the menu.
    pagestest::click(strip, QPoint(strip->tabRect(2).right() + 50, 5), Qt::RightButton);
    EXPECT_EQ(pages->selectedTab(), 0);
    EXPECT_EQ(popups, 0);

    pagestest::click(strip, strip->tabRect(2).center(), Qt::RightButton);
    EXPECT_EQ(pages->selectedTab(), 2);
    EXPECT_EQ(popups, 1);
    expectConsistent();
    // Closed so the popup does not stay open past the test.
    pages->pmnPagesMenu->close();
}

TEST_F(PagesAndTabsTest, PagesMenuFollowsTheModesAndThePosition)
{
    load({"A", "B", "C"});

    pages->pmnPagesMenuOnPopup();
    // Tab 0 cannot move left, and with nothing in the clipboard paste stays disabled.
    EXPECT_FALSE(pages->mnuMovePageLeft->isEnabled());
    EXPECT_TRUE(pages->mnuMovePageRight->isEnabled());
    EXPECT_TRUE(pages->mnuDeletePage->isEnabled());
    EXPECT_FALSE(pages->mnuPastePage->isEnabled()); // nothing in the clipboard

    state.setMaximizeModeOn(true);
    pages->pmnPagesMenuOnPopup();
    // Maximize mode turns off insert and delete but leaves rename and printing on; freeform mode
    // below turns off every action that is not a separator.
    EXPECT_FALSE(pages->mnuInsertPage->isEnabled());
    EXPECT_FALSE(pages->mnuDeletePage->isEnabled());
    EXPECT_TRUE(pages->mnuRenamePage->isEnabled());
    EXPECT_TRUE(pages->mnuPrintPageColor->isEnabled());

    state.setFreeformModeOn(true);
    pages->pmnPagesMenuOnPopup();
    for (QAction* a : pages->pmnPagesMenu->actions())
        EXPECT_FALSE(a->isEnabled() && !a->isSeparator()) << a->objectName().toStdString();
}

TEST_F(PagesAndTabsTest, TheScrollBarSelectsTabs)
{
    load({"A", "B", "C", "D"});
    // The scroll bar is one-based, so value 3 selects tab 2.
    pages->scbScrollBar->setValue(3);
    EXPECT_EQ(pages->selectedTab(), 2);
    expectConsistent();
}

} // namespace
