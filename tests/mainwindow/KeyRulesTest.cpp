// The main window's keys on the real window: which rule acts in which state, and what the page and
// category keys do to the pages, the columns and the files; the system-wide hot key's registration.
#include "mainwindow/MainWindowState.h"
#include "MainWindowFixture.h"

#include "common/SavedPages.h"
#include "categories/CategoryStore.h"
#include "appointments/AppointmentGridPanel.h"
#include "appointments/AppointmentsController.h"
#include "appointments/CalendarPanel.h"
#include "categories/TextFieldKeys.h"
#include "categories/TextTools.h"
#include "platform/Clock.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/KeyHandler.h"
#include "pages/PagesAndTabs.h"
#include "platform/Clipboard.h"
#include "platform/HotKeys.h"
#include "platform/TabStrip.h"
#include "shell/CategoryBar.h"

#include <QAction>
#include <QClipboard>
#include <QSignalSpy>
#include <QLineEdit>
#include <QTextEdit>
#include <functional>

namespace {

// Each test gets a freshly started window from SetUp. TearDown destroys it before the base
// fixture's own tear down runs. field is text field 1 of page 1, the usual target of sendKey.
struct KeyRules : MainWindowTest {
    std::unique_ptr<TForm1> form;
    QWidget* field = nullptr;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        form = start();
        field = form->pages()->elements().findTextField(1, 1);
        ASSERT_NE(field, nullptr);
    }
    void TearDown() override
    {
        form.reset();
        MainWindowTest::TearDown();
    }
    // Asks the key handler which row would act on a key, without running anything. It returns that
    // row's command, "(swallowed)" for a row without a command, which eats the key, or "(field)"
    // when no row acts and the key goes on to the focused element.
    QString acting(QKeyCombination key) const
    {
        const TKeyBinding* row = form->keyHandler()->actingRow(key);
        return row ? (row->command.isEmpty() ? QStringLiteral("(swallowed)") : row->command)
                   : QStringLiteral("(field)");
    }
    int column() const { return form->userData.userSelectedColumn; }
    int button() const { return form->categoryBar()->actualCategory; }
    int tab() const { return form->pages()->selectedTab(); }
    // Reads the field's text through QTextEdit, so the check sees what the field shows, typed
    // letters included.
    QString fieldText() const { return static_cast<QTextEdit*>(field)->toPlainText(); }
    // Starts over with a new window. field must be looked up again because the old one belonged to
    // the destroyed form.
    void restart()
    {
        form.reset();
        form = start();
        field = form->pages()->elements().findTextField(1, 1);
    }
};

// Each row gives a state label, the setup that produces the state, a key and the expected outcome.
// The rows together show the rule order. For example, Ctrl+2 selects column 2 when idle but goes
// to the field while starting up or in freeform mode. Esc minimizes when idle, but exits when
// closing with Esc is set. It stops a running search, cancels a rename, or cancels freeform mode
// in those states.
TEST_F(KeyRules, TheFirstRuleThatAppliesInTheStateActs)
{
    using Setup = std::function<void(TForm1&)>;
    // none keeps the state of a fresh start: no search, no rename, no freeform mode, plus what the
    // fixture's start sets up.
    const Setup none = [](TForm1&) {};
    const Setup starting = [](TForm1& f) { f.state()->setStartingUp(true); };
    const Setup freeform = [](TForm1& f) { f.state()->setFreeformModeOn(true); };
    const struct {
        const char* state;
        Setup setup;
        QKeyCombination key;
        const char* command;
    } cases[] = {
        {"idle", none, Qt::CTRL | Qt::Key_2, "selectColumn2"},
        {"idle", none, Qt::ALT | Qt::SHIFT | Qt::Key_3, "selectColumn3"},
        {"idle", none, Qt::CTRL | Qt::ALT | Qt::Key_2, "(field)"},
        {"idle", none, Qt::CTRL | Qt::ALT | Qt::Key_Up, "keyMoveCategoryUp"},
        {"idle", none, Qt::CTRL | Qt::Key_Up, "selectPreviousCategory"},
        {"idle", none, Qt::ALT | Qt::Key_Down, "selectNextCategory"},
        {"idle", none, Qt::CTRL | Qt::SHIFT | Qt::Key_Up, "(field)"},
        {"idle", none, Qt::CTRL | Qt::ALT | Qt::Key_Left, "mnuMovePageLeftClick"},
        {"idle", none, Qt::ALT | Qt::Key_Right, "showNextPage"},
        {"idle", none, Qt::ALT | Qt::Key_E, "mnuInsertPageClick"},
        {"idle", none, Qt::CTRL | Qt::ALT | Qt::Key_E, "(field)"},
        // One page only: nothing to delete, but the key is still the window's.
        {"idle", none, Qt::ALT | Qt::Key_W, "mnuDeletePageClick"},
        {"idle", none, Qt::CTRL | Qt::Key_S, "SaveCategory"},
        {"idle", none, Qt::ALT | Qt::Key_S, "SaveCategory"},
        {"idle", none, Qt::CTRL | Qt::Key_I, "(swallowed)"},
        {"starting", starting, Qt::CTRL | Qt::SHIFT | Qt::Key_I, "(swallowed)"},
        {"idle", none, Qt::CTRL | Qt::SHIFT | Qt::Key_Space, "MaximizeFieldToFullScreen"},
        {"starting", starting, Qt::ALT | Qt::Key_Space, "MaximizeFieldToFullScreen"},
        {"idle", none, Qt::ALT | Qt::SHIFT | Qt::Key_Space, "(field)"},
        {"idle", none, Qt::CTRL | Qt::Key_V, "(field)"}, // plain text in the clipboard
        {"idle", none, Qt::CTRL | Qt::SHIFT | Qt::Key_V, "tbnPasteTextOnlyClick"},
        {"idle", none, Qt::SHIFT | Qt::Key_F8, "tbnReminderOnClick"},
        {"idle", none, Qt::CTRL | Qt::Key_F8, "(field)"},
        {"tool bars hidden", [](TForm1& f) { f.state()->setToolBarsVisible(false); }, Qt::CTRL | Qt::Key_F2,
            "imgMenuAufClick"},
        {"tool bars shown", [](TForm1& f) { f.state()->setToolBarsVisible(true); }, Qt::ALT | Qt::Key_F2,
            "imgMenuZuClick"},
        {"idle", none, Qt::ALT | Qt::Key_F4, "imgExitIconClick"},
        {"idle", none, Qt::CTRL | Qt::SHIFT | Qt::Key_F4, "imgExitIconClick"},
        {"idle", none, Qt::ALT | Qt::SHIFT | Qt::Key_F4, "mnuFindClick"},
        {"category chosen last", [](TForm1& f) { f.pages()->lastSelectionWasPage = false; },
            QKeyCombination(Qt::Key_F2), "renameCategory"},
        {"page chosen last", [](TForm1& f) { f.pages()->lastSelectionWasPage = true; }, QKeyCombination(Qt::Key_F2),
            "mnuRenamePageClick"},
        {"idle", none, QKeyCombination(Qt::Key_Escape), "imgMinimizeIconClick"},
        {"closing with Esc", [](TForm1& f) { f.userData.userClosingWithESC = true; }, QKeyCombination(Qt::Key_Escape),
            "imgExitIconClick"},
        {"search running", [](TForm1& f) { f.state()->setSearchState(TSearchState::Running); },
            QKeyCombination(Qt::Key_Escape), "JvImageQuitSearchClick"},
        {"renaming", [](TForm1& f) { f.pages()->renamePage(); }, QKeyCombination(Qt::Key_Escape), "cancelRename"},
        {"freeform", freeform, QKeyCombination(Qt::Key_Escape), "xpbFreeformCancelClick"},
        {"freeform", freeform, QKeyCombination(Qt::Key_Return), "xpbFreeformOkayClick"},
        {"freeform", freeform, Qt::CTRL | Qt::Key_2, "(field)"},
        {"freeform", freeform, Qt::CTRL | Qt::Key_S, "SaveCategory"},
        {"freeform", freeform, QKeyCombination(Qt::Key_F3), "(field)"},
        {"idle", none, QKeyCombination(Qt::Key_Return), "(field)"},
        {"starting", starting, Qt::CTRL | Qt::Key_S, "(field)"},
        {"starting", starting, QKeyCombination(Qt::Key_F5), "(field)"},
        {"starting", starting, Qt::CTRL | Qt::Key_2, "(field)"},
        {"starting", starting, QKeyCombination(Qt::Key_F1), "mnuOnlineHelpClick"},
        {"starting", starting, QKeyCombination(Qt::Key_F3), "mnuFindClick"},
        {"starting", starting, QKeyCombination(Qt::Key_F12), "imgMinimizeIconClick"},
    };
    // With plain text in the desktop clipboard, Ctrl+V gets no row and goes to the field. A copied
    // page there would make the window paste instead, as the next test shows.
    QApplication::clipboard()->setText(QStringLiteral("plain"));
    for (const auto& c : cases) {
        // A fresh window per row stops setups such as renamePage or setStartingUp from leaking
        // into later rows.
        restart();
        c.setup(*form);
        // On a mismatch the message names the row's state and expected command. Rows sharing a key
        // can be told apart this way.
        EXPECT_EQ(acting(c.key), QString::fromLatin1(c.command)) << c.state << " " << c.command;
    }
}

// The clipboard belongs to another program, which may be slow to answer: a start never asks it, and the
// keys ask it only when Ctrl+V is pressed.
struct ClipboardAndKeys : MainWindowTest { };

TEST_F(ClipboardAndKeys, TheClipboardIsAskedOnlyWhenCtrlVIsPressed)
{
    // Counts every read of the clipboard's text. The test can then tell whether starting, updating
    // command states or looking up a key reads it.
    struct CountingClipboard : platform::MemoryClipboard {
        int reads = 0;
        std::optional<QString> text() override
        {
            ++reads;
            return MemoryClipboard::text();
        }
    } clipboard;
    clipboard.content = QStringLiteral("plain");
    std::unique_ptr<TForm1> form = start();
    EXPECT_EQ(clipboard.reads, 0);
    // Even a refresh of all command states, as before a menu opens, reads nothing from the
    // clipboard.
    form->commands()->updateStates(); // as before a menu opens or a key acts
    EXPECT_EQ(clipboard.reads, 0);

    // Plain text goes on to the field; a page copied there is pasted by the window.
    EXPECT_EQ(form->keyHandler()->actingRow(Qt::CTRL | Qt::Key_V), nullptr);
    EXPECT_GT(clipboard.reads, 0);
    // With a copied page in the clipboard the same key gets a row, and the window's paste of a
    // category or page acts instead.
    clipboard.content = QStringLiteral("<CorvellumPageCopyToClipboard>");
    const TKeyBinding* row = form->keyHandler()->actingRow(Qt::CTRL | Qt::Key_V);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->command, QStringLiteral("PasteCategoryOrPage"));
    leave(*form);
}

TEST_F(KeyRules, ColumnKeysShowTheColumnThenItsFirstCategoryAndTypeNothing)
{
    field->setFocus();
    // The text "2" travels with Alt+2. The field text checked at the end shows that the digit is
    // never typed.
    sendKey(field, Qt::ALT | Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    EXPECT_EQ(column(), 2);
    form->categoryBar()->CategorySelected(3);
    // The field is looked up again after the category change. Pressing the column key of the
    // column already shown goes back to its first category and first tab.
    sendKey(form->pages()->elements().findTextField(1, 1), Qt::CTRL | Qt::Key_2);
    EXPECT_EQ(column(), 2);
    EXPECT_EQ(button(), 1);
    EXPECT_EQ(tab(), 0);
    EXPECT_FALSE(fieldText().contains(u'2'));
}

TEST_F(KeyRules, CategoryWalkCrossesColumnsAndSkipsHiddenButtons)
{
    // Category 20 is column 1's last button, so Ctrl+Down from it crosses into column 2, and
    // Ctrl+Up crosses back.
    form->categoryBar()->CategorySelected(20);
    sendKey(field, Qt::CTRL | Qt::Key_Down);
    EXPECT_EQ(column(), 2);
    EXPECT_EQ(button(), 1); // unnamed, still chosen at the column's edge
    sendKey(field, Qt::CTRL | Qt::Key_Up);
    EXPECT_EQ(column(), 1);
    EXPECT_EQ(button(), 20);

    // Auto-hide: only named buttons show, so 4 and 5 are passed over.
    form->userData.userCategoriesAutoHide = true;
    // With auto-hide on, only buttons 1, 2, 3 and 6 carry names. Starting from 6, Alt+Up lands on
    // 3, passing over 4 and 5, and Ctrl+Down goes from 3 back to 6.
    for (int b : {1, 2, 3, 6})
        form->categoryBar()->button(b)->setCaption(QStringLiteral("C%1").arg(b));
    form->categoryBar()->CategorySelected(6);
    form->categoryBar()->makeOnlyNamedCategoriesVisual();
    sendKey(field, Qt::ALT | Qt::Key_Up);
    EXPECT_EQ(button(), 3);
    sendKey(field, Qt::CTRL | Qt::Key_Down);
    EXPECT_EQ(button(), 6);

    form->categoryBar()->CategorySelected(1);
    sendKey(field, Qt::CTRL | Qt::Key_Up); // the first category of all: nothing
    EXPECT_EQ(column(), 1);
    EXPECT_EQ(button(), 1);
}

TEST_F(KeyRules, PageKeysInsertAfterTheShownPageDeleteWalkAndSaveInTabOrder)
{
    // Page 1 gets text so that the later save has something to tell it apart from the inserted
    // empty pages.
    typeText(field, QStringLiteral("first"));
    const int before = form->pages()->numberOfPages();
    // Each Alt+E inserts a page right after the shown one and shows it. Starting at tab 0, two
    // presses leave tab 2 shown, and both new tabs are captioned "-".
    sendKey(field, Qt::ALT | Qt::Key_E, Qt::NoModifier, QStringLiteral("e"));
    sendKey(field, Qt::ALT | Qt::Key_E, Qt::NoModifier, QStringLiteral("e"));
    ASSERT_EQ(form->pages()->numberOfPages(), before + 2);
    EXPECT_EQ(tab(), 2);
    EXPECT_EQ(form->pages()->AdvTabSet->tabCaption(1), "-");
    EXPECT_EQ(form->pages()->AdvTabSet->tabCaption(2), "-");
    EXPECT_EQ(fieldText(), "first"); // the Alt combinations typed no letter

    // Pressing Alt+Right as many times as there are pages stops at the last tab, before + 1,
    // without wrapping. Alt+Left likewise stops at tab 0.
    for (int i = 0; i < before + 2; ++i)
        sendKey(field, Qt::ALT | Qt::Key_Right);
    EXPECT_EQ(tab(), before + 1); // the last page, and no further
    for (int i = 0; i < before + 2; ++i)
        sendKey(field, Qt::ALT | Qt::Key_Left);
    EXPECT_EQ(tab(), 0);
    EXPECT_TRUE(form->pages()->lastSelectionWasPage);
    sendKey(field, Qt::ALT | Qt::Key_Right);
    EXPECT_EQ(tab(), 1);
    // The page at tab 1 is empty, so Ctrl+W deletes it at once and no box appears.
    sendKey(field, Qt::CTRL | Qt::Key_W); // empty: deleted without a question
    EXPECT_EQ(form->pages()->numberOfPages(), before + 1);
    EXPECT_TRUE(boxes.shown().empty());

    sendKey(field, Qt::CTRL | Qt::Key_S);
    // The saved file lists the pages in tab order: the page with "first", then an inserted page
    // captioned "-".
    const auto saved = savedPages(path("01-01-Category.cvw"));
    ASSERT_EQ(saved.size(), size_t(before + 1));
    EXPECT_TRUE(saved[0].second.contains("first"));
    EXPECT_EQ(saved[1].first, "-");
}

// The keys of a page element that run a command are rows of the window's table, pressed in the element:
// the full-page view, the date (also from the calendar), the next hit of a search; Ctrl+I makes nothing
// italic.
TEST_F(KeyRules, ElementKeysThatRunCommandsActFromTheWindowsTable)
{
    // A fixed clock makes the inserted date text known in advance. The clock is reset at the end
    // of the test.
    platform::setClock([] { return QDateTime(QDate(2024, 5, 14), QTime(9, 0)); });
    form->appointmentsArea()->calendar->setCalendarToToday();
    const QString date = TTextTools::insertionDateText(QDate(2024, 5, 14));
    // The keys go to the focus of the active window, as the user's do.
    form->show();
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    auto* f = static_cast<TTextFieldControl*>(field);
    f->setFocus();
    typeText(f, QStringLiteral("abc"));
    f->selectAll();
    sendKey(f, Qt::CTRL | Qt::Key_I);
    EXPECT_FALSE(f->selAttributes().italic);
    EXPECT_EQ(fieldText(), QStringLiteral("abc"));

    // Ctrl+Shift+Space turns the full-page view on and Alt+Space turns it off. The space text sent
    // with both keys never reaches the field.
    sendKey(f, Qt::CTRL | Qt::SHIFT | Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_TRUE(form->state()->maximizeModeOn());
    sendKey(f, Qt::ALT | Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_FALSE(form->state()->maximizeModeOn());
    EXPECT_EQ(fieldText(), QStringLiteral("abc"));

    // Alt+D ends a shown hit like any other key of an element, and puts the date in.
    form->state()->setSearchState(TSearchState::Found);
    f->setFocus();
    f->setSelection(3, 0);
    sendKey(f, Qt::ALT | Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
    // Alt+D puts the date, a tab and a line break in front of the text. It also clears the shown
    // hit, as any other element key would.
    EXPECT_EQ(fieldText(), date + QStringLiteral("\t\nabc"));
    EXPECT_EQ(form->state()->searchState(), TSearchState::Idle);
    QLineEdit* title = form->pages()->elements().findTitleLine(1);
    title->setFocus();
    sendKey(title, Qt::ALT | Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
    // In a title line the date goes in alone, without the tab and line break.
    EXPECT_EQ(title->text(), date);

    // In the calendar Alt+D gives its date to the field used last, unless the appointment panel is open.
    TCalendarPanel& calendar = *form->appointmentsArea()->calendar;
    f->setFocus();
    f->setPlainText(QStringLiteral("x"));
    // The calendar has to be switched on before its day button exists. Alt+D pressed there writes
    // into the field used last, not into the calendar.
    calendar.CalendarEin();
    QWidget* day = calendar.findChild<QWidget*>(QStringLiteral("xpbMonthMiddle"));
    ASSERT_NE(day, nullptr);
    day->setFocus();
    sendKey(day, Qt::ALT | Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
    EXPECT_EQ(fieldText(), date + QStringLiteral("\t\nx"));
    // With the appointment panel open, Alt+D on the same day button leaves the field unchanged.
    form->appointmentsArea()->grid->tbnReminderOnClick();
    ASSERT_TRUE(form->appointmentsArea()->grid->reminderVisible());
    day->setFocus();
    sendKey(day, Qt::ALT | Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
    EXPECT_EQ(fieldText(), date + QStringLiteral("\t\nx"));

    // Enter with a hit shown continues the search and types nothing; without one it is the field's.
    auto* box = form->findChild<QLineEdit*>(QStringLiteral("edtSearchBox"));
    ASSERT_NE(box, nullptr);
    box->setText(QStringLiteral("nothing like it"));
    // Counts triggers of the search command. This tells a continued search apart from Enter
    // reaching the field.
    QSignalSpy searched(form->commands()->action(QStringLiteral("StartSearchClick")), &QAction::triggered);
    f->setFocus();
    form->state()->setSearchState(TSearchState::Found);
    // The search text has no match anywhere, so the continued search only triggers the command.
    // The field text is unchanged.
    sendKey(f, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(searched.count(), 1);
    EXPECT_EQ(fieldText(), date + QStringLiteral("\t\nx"));
    form->state()->setSearchState(TSearchState::Idle);
    sendKey(f, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(searched.count(), 1);
    // Without a shown hit, Enter goes to the field and adds a second line break.
    EXPECT_EQ(fieldText().count(u'\n'), 2);
    platform::setClock({});
}

TEST_F(KeyRules, EscDuringARenameKeepsTheOldNameAndCtrlAltUpMovesTheCategory)
{
    form->pages()->renamePage();
    const QString old = form->pages()->AdvTabSet->tabCaption(0);
    form->pages()->edtRename->setText(QStringLiteral("new name"));
    // Esc hides the rename box and the tab keeps its old caption. The new text is thrown away.
    sendKey(form->pages()->edtRename, QKeyCombination(Qt::Key_Escape));
    EXPECT_TRUE(form->pages()->edtRename->isHidden());
    EXPECT_EQ(form->pages()->AdvTabSet->tabCaption(0), old);

    form->categoryBar()->CategorySelected(2);
    typeText(form->pages()->elements().findTextField(1, 1), QStringLiteral("second"));
    // Ctrl+Alt+Up moves category 2 to button 1. The saved file of column 1, category 1 now holds
    // the text typed into the moved category, so the move also saves.
    sendKey(form->pages()->elements().findTextField(1, 1), Qt::CTRL | Qt::ALT | Qt::Key_Up);
    EXPECT_EQ(button(), 1);
    const auto moved = savedPages(path("01-01-Category.cvw"));
    ASSERT_FALSE(moved.empty());
    EXPECT_TRUE(moved[0].second.contains("second"));
}

TEST_F(KeyRules, HotKeyOfTheSettingsIsRegisteredAnsweredAndReleased)
{
    platform::RecordingHotKeys hotKeys;
    // The hot key choice is read from the stored settings only on a second start. The last
    // registration uses id 1 and F11 without modifiers.
    restart(); // a second start: the stored choice
    ASSERT_FALSE(hotKeys.calls.empty());
    EXPECT_TRUE(hotKeys.calls.back().registering);
    EXPECT_EQ(hotKeys.calls.back().id, 1);
    EXPECT_EQ(hotKeys.calls.back().key, (platform::HotKey{0, Qt::Key_F11}));

    hotKeys.calls.clear();
    form->showMinimized();
    // The hot key brings a minimized window back and marks the user data as changed.
    platform::deliverHotKey(form->winId(), 1);
    EXPECT_FALSE(form->isMinimized());
    EXPECT_TRUE(form->userDataChanged);

    // A window still hidden after a start with -m is shown.
    form->hide();
    form->state()->setStartedMinimized(true);
    platform::deliverHotKey(form->winId(), 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->state()->startedMinimized());

    // While a category is being saved the key only brings the window forward: nothing saves twice.
    form->showMinimized();
    form->userDataChanged = false;
    // While savingCategory is set, the key only restores the window and leaves userDataChanged
    // false. The flag is reset right after the delivery so the exit below runs normally.
    form->store()->savingCategory = true;
    platform::deliverHotKey(form->winId(), 1);
    form->store()->savingCategory = false;
    EXPECT_FALSE(form->isMinimized());
    EXPECT_FALSE(form->userDataChanged);
    // Leaving the program ends with the hot key unregistered.
    form->ExitCorvellum(true);
    ASSERT_FALSE(hotKeys.calls.empty());
    EXPECT_FALSE(hotKeys.calls.back().registering);
}

// Codes 2 to 12 map to F1 through F11 without modifiers, while 13 maps to no key. Codes 17 to 28
// map to Ctrl+F1 through Ctrl+F12. From code 31 on, each block of 13 pairs one modifier with
// Escape and F1 to F12. Codes 0, 70, 255 and -1 give an empty key.
TEST(HotKeyTable, CodesGiveTheirKeyCombinations)
{
    using platform::HotKey;
    const unsigned alt = platform::HOTKEY_ALT, ctrl = platform::HOTKEY_CTRL, shift = platform::HOTKEY_SHIFT,
                   win = platform::HOTKEY_WIN;
    const struct {
        int code;
        HotKey key;
    } cases[] = {{0, {}}, {1, {0, Qt::Key_Escape}}, {2, {0, Qt::Key_F1}}, {12, {0, Qt::Key_F11}}, {13, {}},
        {14, {0, Qt::Key_Print}}, {15, {0, Qt::Key_ScrollLock}}, {16, {0, Qt::Key_Pause}}, {17, {ctrl, Qt::Key_F1}},
        {28, {ctrl, Qt::Key_F12}}, {29, {ctrl, Qt::Key_PageUp}}, {30, {ctrl, Qt::Key_PageDown}},
        {31, {alt, Qt::Key_Escape}}, {32, {alt, Qt::Key_F1}}, {43, {alt, Qt::Key_F12}}, {44, {shift, Qt::Key_Escape}},
        {45, {shift, Qt::Key_F1}}, {56, {shift, Qt::Key_F12}}, {57, {win, Qt::Key_Escape}}, {58, {win, Qt::Key_F1}},
        {69, {win, Qt::Key_F12}}, {70, {}}, {255, {}}, {-1, {}}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::hotKeyOfCode(c.code), c.key) << c.code;
}

} // namespace
