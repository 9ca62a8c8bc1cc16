// The appointments on screen in the real main window: the panels shown by their keys, their settings
// files, and the commands new / change / delete with a scripted appointment editor, including what
// happens when the list changes under an open editor or question.
#include "common/SaveErrorFlagValue.h"
#include "mainwindow/CVMainSRC.h"
#include "common/LibraryDialogStandIns.h"
#include "common/ReminderEntries.h"
#include "appointments/AppointmentGridPanel.h"
#include "appointments/Appointments.h"
#include "appointments/AppointmentsController.h"
#include "appointments/CalendarPanel.h"
#include "appointments/NextAppointmentBar.h"
#include "appointments/ReminderDataFile.h"
#include "appointments/ReminderList.h"
#include "library/CvExports.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowState.h"
#include "pages/PagesAndTabs.h"
#include "platform/Clock.h"
#include "platform/FileFaults.h"
#include "platform/Hourglass.h"
#include "platform/MessageBoxes.h"
#include "platform/MonthCalendar.h"
#include "shared/LoadSaveCalendar.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QLabel>
#include <QMouseEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using platform::MessageAnswer;

namespace {

// Fixed clock for every test, installed in SetUp, so proposed dates and sort orders do not depend
// on the real time.
const QDateTime kNow(QDate(2027, 3, 10), QTime(9, 0));

// Answers every file question with no, so a second list reading the data folder shows no prompts.
struct NoQuestions : TReminderFileQuestions {
    bool askSaveAgain(const QString&) override { return false; }
    bool repairDamagedFile(const QString&, TInternalLoadSaveState) override { return false; }
    void fileLockedAtLoad(const QString&) override { }
};

// As the user types it: window shortcuts see the key first.
void press(QWidget* target, int key)
{
    QTest::keyClick(target, Qt::Key(key));
}

// Sent directly to the widget, bypassing the window system; as noted further down, such a click
// does not move the focus.
void click(QWidget* target)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    const QPointF global = target->mapToGlobal(at);
    QMouseEvent down(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &up);
}

struct AppointmentsOnScreenTest : ::testing::Test {
    platform::ScriptedMessageBoxes boxes;
    QTemporaryDir dir;
    std::unique_ptr<TForm1> form;
    TAppointmentsController* area = nullptr;
    // What the scripted editor was shown, and what it does.
    std::vector<std::pair<int, TReminderEntry>> editorCalls;
    // With no editor set, the hook returns no entry, which the commands treat as a cancel.
    std::function<std::optional<TReminderEntry>(const TReminderEntry&)> editor;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A no-op wait hook and the fixed clock replace real waiting and real time.
        platform::setWaitHook([](int) {});
        platform::setClock([] { return kNow; });
    }
    void TearDown() override
    {
        // The window is destroyed while the fixed clock and the no-op wait hook are still
        // installed; only then are they cleared.
        form.reset();
        platform::setClock({});
        platform::setWaitHook({});
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Starts the window on the temporary data folder. When the start-up timer is pending, its
    // handler and then the one-second handler are called directly instead of waiting for them. The
    // editor hook records the mode and the entry shown, and the boxes are cleared so start-up
    // messages do not count.
    void start()
    {
        TStartOptions options;
        options.dataPath = dir.path();
        options.terminate = [] {};
        form = std::make_unique<TForm1>(options);
        standInForLibraryDialogs(*form);
        if (form->tmrAnwendungsStart()->isActive()) {
            form->tmrAnwendungsStartOnTimer();
            if (form->tmrAnwendungStartOneSecond()->isActive())
                form->tmrAnwendungStartOneSecondTimer();
        }
        area = form->appointmentsArea();
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        area->commands.editAppointment = [this](uint8_t mode, const TReminderEntry& shown) {
            editorCalls.emplace_back(mode, shown);
            return editor ? editor(shown) : std::optional<TReminderEntry>();
        };
        boxes.clear();
    }
    void restart()
    {
        // Leaving through ExitCorvellum(true) writes the settings that the next start reads back.
        form->ExitCorvellum(true);
        form.reset();
        start();
    }

    TAppointmentGrid& grid() { return *area->grid; }
    TReminderList& list() { return *form->appointments()->list(); }
    // Reads ReminderData.xml through a separate list on the same folder, showing what is saved
    // rather than what the window holds.
    std::vector<TReminderEntry> fileEntries() const
    {
        TSaveErrorFlagValue reported;
        NoQuestions questions;
        TReminderList other(dir.path() + u'/', reported, questions);
        other.loadReminderData(false);
        return other.entries();
    }
    QStringList subjects(const std::vector<TReminderEntry>& entries) const
    {
        QStringList out;
        for (const TReminderEntry& e : entries)
            out << e.reminderSubject;
        return out;
    }
    QStringList gridSubjects()
    {
        QStringList out;
        // Rows start at 1 because row 0 is the header; column 3 holds the subject.
        for (int r = 1; r < grid().stgReminder->rowCount(); ++r)
            out << grid().stgReminder->cell(3, r);
        return out;
    }
    // indexOf gives a list index, and +1 turns it into a grid row: the first subject is row 1, and
    // a missing subject gives 0.
    int rowOf(const QString& subject) { return int(gridSubjects().indexOf(subject)) + 1; }
    // "Call" today at the hour and minute, with an alarm; the list scanned and shown again.
    void addAlarmedCall(int hour, int minute)
    {
        TReminderEntry e = appointment(kNow.date(), hour, minute, "Call");
        e.reminderAlarmType = POPUP;
        list().addReminder(e);
        form->appointments()->findNextDueDate();
        form->appointments()->refreshViews();
    }
    void showGrid()
    {
        // F8 toggles the panel, so it is pressed only while the panel is hidden.
        if (!grid().reminderVisible())
            press(form.get(), Qt::Key_F8);
        ASSERT_TRUE(grid().reminderVisible());
    }
};

// Subject of the example appointment a first start creates, shown in row 1 of the first start's
// two rows.
const QString kBackup
    = QStringLiteral("Make Backup! (With F9). This is an example date. You can change it if you want.");

TEST_F(AppointmentsOnScreenTest, KeysShowThePanelsAndTheirSettingsSurviveARestart)
{
    start();
    // First start: Calendar.xml and ReminderConfig.xml with their defaults, the calendar shown.
    EXPECT_TRUE(QFile::exists(path("ReminderConfig.xml")));
    const TCalendarConfig calendarFile = loadCalendarConfig(path("Calendar.xml"));
    EXPECT_EQ(calendarFile.calendarInternalLoadSaveState, RESULT_LOADSAVEOKAY);
    EXPECT_EQ(calendarFile.calendarStartOfWeek, SUNDAY);
    EXPECT_FALSE(area->calendar->isHidden());
    EXPECT_FALSE(grid().reminderVisible());
    EXPECT_FALSE(area->bar->isHidden());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();

    press(form.get(), Qt::Key_F8);
    ASSERT_TRUE(grid().reminderVisible());
    EXPECT_EQ(gridSubjects().size(), 2);
    EXPECT_EQ(grid().stgReminder->cell(3, 1), kBackup);
    // Showing the panel marks the reminder settings as changed, which is why the visibility
    // survives the restart below.
    EXPECT_TRUE(form->reminderConfigChanged);
    press(form.get(), Qt::Key_F7);
    EXPECT_TRUE(area->calendar->isHidden());

    restart();
    EXPECT_TRUE(grid().reminderVisible());
    EXPECT_TRUE(area->calendar->isHidden());
    EXPECT_EQ(loadReminderConfigFile(path("ReminderConfig.xml")).reminderConfigReminderVisible, true);
    // Both keys toggle: pressed again they hide the grid and show the calendar.
    press(form.get(), Qt::Key_F8);
    press(form.get(), Qt::Key_F7);
    EXPECT_FALSE(grid().reminderVisible());
    EXPECT_FALSE(area->calendar->isHidden());
}

TEST_F(AppointmentsOnScreenTest, TheAppointmentPanelsCalendarImageLooksPressedWhileTheCalendarIsOpen)
{
    start();
    press(form.get(), Qt::Key_F8);
    ASSERT_FALSE(area->calendar->isHidden());
    EXPECT_FALSE(grid().JvImageOpenCalendarDown->isHidden());
    press(form.get(), Qt::Key_F7);
    EXPECT_TRUE(grid().JvImageOpenCalendarDown->isHidden());

    // The panel's own image opens the calendar and stays pressed.
    QTest::mouseClick(grid().JvImageOpenCalendar, Qt::LeftButton);
    EXPECT_FALSE(area->calendar->isHidden());
    EXPECT_FALSE(grid().JvImageOpenCalendarDown->isHidden());
}

TEST_F(AppointmentsOnScreenTest, NewAppointmentFromThePanelLandsInItsSortedPlaceTheFileAndTheBar)
{
    start();
    showGrid();
    editor = [](const TReminderEntry& shown) {
        TReminderEntry e = shown;
        e.reminderSubject = QStringLiteral("Dentist");
        e.reminderHour = 15;
        return e;
    };
    click(grid().JvImageNewDate);
    ASSERT_EQ(editorCalls.size(), 1u);
    // Mode 1 is a new appointment; the change tests below see mode 0.
    EXPECT_EQ(editorCalls[0].first, 1);
    const TReminderEntry& proposed = editorCalls[0].second;
    // The calendar shows today: the proposal is today at noon with the new-appointment texts.
    EXPECT_EQ(QDate(proposed.reminderYear, proposed.reminderMonth, proposed.reminderDay), kNow.date());
    EXPECT_EQ(proposed.reminderHour, 12);
    EXPECT_EQ(proposed.reminderSubject, "...");
    EXPECT_EQ(proposed.reminderPriority, "Normal");
    EXPECT_EQ(proposed.reminderAlarmType, OFF);
    EXPECT_EQ(proposed.reminderFree2, "Free2");

    // Dentist at 15:00 today sorts ahead of the example row; value(2) keeps the third row
    // unchecked.
    EXPECT_EQ(gridSubjects(), QStringList({"Dentist", kBackup, gridSubjects().value(2)}));
    EXPECT_EQ(grid().stgReminder->row(), 1); // the new row is selected
    EXPECT_EQ(subjects(fileEntries()).value(0), "Dentist");
    EXPECT_TRUE(area->bar->PreviewDateBar()->text().contains(u"Dentist"))
        << area->bar->PreviewDateBar()->text().toStdString();
}

TEST_F(AppointmentsOnScreenTest, ACalendarDayAfterTodayIsProposedAndAPastDayGivesToday)
{
    start();
    showGrid();
    struct Case {
        QDate day;
        QDate proposed;
    };
    // A day after today is proposed as it is, a past day gives today, and today stays today.
    for (const Case& c : {Case{QDate(2027, 3, 20), QDate(2027, 3, 20)}, Case{QDate(2027, 3, 2), kNow.date()},
             Case{kNow.date(), kNow.date()}}) {
        area->calendar->cldCalendar()->setDate(c.day.year(), c.day.month(), c.day.day());
        editorCalls.clear();
        // The menu action runs the same command as the panel's image.
        grid().mnuNewDate->trigger();
        ASSERT_EQ(editorCalls.size(), 1u);
        const TReminderEntry& p = editorCalls[0].second;
        EXPECT_EQ(QDate(p.reminderYear, p.reminderMonth, p.reminderDay), c.proposed) << c.day.toString().toStdString();
    }
}

TEST_F(AppointmentsOnScreenTest, DoubleClickOnACalendarDayOpensTheEditorOnThatDay)
{
    start();
    showGrid();
    QCalendarWidget* month = area->calendar->cldCalendar()->grid();
    auto* view = month->findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    // A window large enough to show the whole month; the 20th exists once on every month page.
    form->resize(1600, 1200);
    QApplication::processEvents();
    QPoint at(-1, -1);
    // Scans the viewport in 2-pixel steps for the cell showing 20; the inner break ends the row
    // and the outer condition stops at the first find. The click lands one pixel inside the found
    // point.
    for (int y = 2; y < view->viewport()->height() && at.x() < 0; y += 2)
        for (int x = 2; x < view->viewport()->width(); x += 2)
            if (view->indexAt(QPoint(x, y)).data().toInt() == 20) {
                at = QPoint(x + 1, y + 1);
                break;
            }
    ASSERT_GE(at.x(), 0);
    // A single click first selects the day, as a real double-click is preceded by one.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(editorCalls.size(), 1u);
    const TReminderEntry& p = editorCalls[0].second;
    EXPECT_EQ(QDate(p.reminderYear, p.reminderMonth, p.reminderDay), QDate(2027, 3, 20));
}

TEST_F(AppointmentsOnScreenTest, CancelChangesNothingAndTheWatcherRunsAgain)
{
    start();
    showGrid();
    const QByteArray before = [&] {
        QFile f(path("ReminderData.xml"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // An appointment with an alarm in five minutes keeps the watcher busy.
    addAlarmedCall(9, 5);
    ASSERT_TRUE(form->appointments()->tmrReminder()->isActive());
    const QByteArray withCall = [&] {
        QFile f(path("ReminderData.xml"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Proves the alarmed call changed the file, so the later byte comparison can tell a write
    // apart.
    ASSERT_NE(before, withCall);

    bool watcherDuringEditor = true;
    // Records whether the watcher timer runs while the editor is open, then cancels.
    editor = [&](const TReminderEntry&) {
        watcherDuringEditor = form->appointments()->tmrReminder()->isActive();
        return std::nullopt;
    };
    grid().stgReminder->setRow(rowOf("Call"));
    // The double-click handler is called directly on the selected row.
    grid().stgReminderDblClick();
    ASSERT_EQ(editorCalls.size(), 1u);
    EXPECT_EQ(editorCalls[0].first, 0);
    EXPECT_FALSE(watcherDuringEditor);
    EXPECT_TRUE(form->appointments()->tmrReminder()->isActive());
    QFile f(path("ReminderData.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // After the cancel the file matches the state before the editor opened, byte for byte.
    EXPECT_EQ(f.readAll(), withCall);
}

TEST_F(AppointmentsOnScreenTest, ChangeActsOnTheChosenAppointmentAfterAReSortWhileTheEditorIsOpen)
{
    start();
    showGrid();
    list().addReminder(appointment(kNow.date(), 9, 30, "Standup"));
    list().addReminder(appointment(kNow.date(), 12, 0, "Lunch"));
    list().addReminder(appointment(kNow.date(), 16, 0, "Review"));
    form->appointments()->refreshViews();

    editor = [&](const TReminderEntry& shown) {
        // A tick re-sorts the list meanwhile: a new first appointment shifts every row by one.
        list().addReminder(appointment(kNow.date(), 9, 10, "Coffee"));
        TReminderEntry e = shown;
        e.reminderHour = 17;
        return e;
    };
    grid().stgReminder->setRow(rowOf("Standup"));
    grid().stgReminder->setFocus();
    press(grid().stgReminder, Qt::Key_Return);
    ASSERT_EQ(editorCalls.size(), 1u);
    EXPECT_EQ(editorCalls[0].second.reminderSubject, "Standup");
    // Standup moved to 17:00 now sorts after Review at 16:00: Coffee, Lunch, Review, Standup, then
    // the example row, which makes Standup entry 3 in the file.
    const QStringList expected{"Coffee", "Lunch", "Review", "Standup", kBackup};
    EXPECT_EQ(gridSubjects().mid(0, 5), expected);
    EXPECT_EQ(subjects(fileEntries()).mid(0, 5), expected);
    EXPECT_EQ(fileEntries()[3].reminderHour, 17);
}

TEST_F(AppointmentsOnScreenTest, DeleteAsksAndRemovesTheQuestionedAppointmentEvenAfterAReSort)
{
    start();
    showGrid();
    list().addReminder(appointment(kNow.date(), 11, 0, "Dentist"));
    form->appointments()->refreshViews();
    const std::vector<TReminderEntry> before = fileEntries();

    grid().stgReminder->setRow(rowOf("Dentist"));
    grid().stgReminder->setFocus();
    // Answering no leaves the file as it was.
    boxes.answerNext(MessageAnswer::NO);
    press(grid().stgReminder, Qt::Key_Delete);
    EXPECT_EQ(boxes.lastText(), "Do you really want to delete this date: Dentist?");
    EXPECT_EQ(subjects(fileEntries()), subjects(before));

    bool watcherDuringQuestion = true;
    // While the question is open, the callback records the watcher and adds Earlier at 10:00,
    // which shifts the rows, then answers yes.
    boxes.onShow([&](const platform::MessageRequest&) {
        watcherDuringQuestion = form->appointments()->tmrReminder()->isActive();
        list().addReminder(appointment(kNow.date(), 10, 0, "Earlier"));
        return MessageAnswer::YES;
    });
    // Restarts the watcher so the check that the question stops it can fail.
    form->appointments()->findNextDueDate(); // the watcher runs when the question opens
    grid().stgReminder->setRow(rowOf("Dentist"));
    grid().mnuDelete->trigger();
    EXPECT_FALSE(watcherDuringQuestion);
    // Dentist is removed, not the entry that took its row after Earlier was added.
    EXPECT_EQ(subjects(fileEntries()), QStringList({"Earlier", kBackup, subjects(before).last()}));
    EXPECT_EQ(gridSubjects(), subjects(fileEntries()));
}

// Enter and Del are the window's keys while the grid has the focus on an appointment's row; in the freeform
// editor Enter is its OK, and outside the grid they stay the focused control's.
TEST_F(AppointmentsOnScreenTest, EnterAndDelOnAClickedRowChangeAndDeleteItsAppointment)
{
    start();
    press(form.get(), Qt::Key_F8);
    ASSERT_TRUE(grid().reminderVisible());
    list().addReminder(appointment(kNow.date(), 11, 0, "Dentist"));
    form->appointments()->refreshViews();
    platform::StringGrid* g = grid().stgReminder;
    // Clearing the selection first makes the next check prove that the click chose the row.
    grid().clearReminderSelection();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->cellRect(3, rowOf("Dentist")).center());
    ASSERT_EQ(g->row(), rowOf("Dentist"));
    // The grid takes the focus with a click (strong focus); a click sent here, not by the window system, does
    // not move it.
    g->setFocus(Qt::MouseFocusReason);

    editor = [](const TReminderEntry& shown) {
        TReminderEntry e = shown;
        e.reminderSubject = QStringLiteral("Dentist moved");
        e.reminderHour = 15;
        return e;
    };
    // Keypad Enter acts as Return does.
    QTest::keyClick(g, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(editorCalls.size(), 1u);
    EXPECT_EQ(editorCalls[0].first, 0);
    EXPECT_EQ(editorCalls[0].second.reminderSubject, "Dentist");
    EXPECT_TRUE(subjects(fileEntries()).contains("Dentist moved"));
    // After the change the grid selects the changed appointment in its new place.
    EXPECT_EQ(g->row(), rowOf("Dentist moved")); // the changed appointment's row, selected again

    boxes.answerNext(MessageAnswer::YES);
    press(g, Qt::Key_Delete);
    EXPECT_EQ(boxes.lastText(), "Do you really want to delete this date: Dentist moved?");
    EXPECT_FALSE(subjects(fileEntries()).contains("Dentist moved"));
    EXPECT_EQ(gridSubjects(), subjects(fileEntries()));

    // In the freeform editor Enter is its OK, wherever the focus is.
    const std::vector<TReminderEntry> before = fileEntries();
    // F5 turns the freeform editor on.
    press(form.get(), Qt::Key_F5);
    ASSERT_TRUE(form->state()->freeformModeOn());
    g->setRow(rowOf(kBackup));
    g->setFocus();
    press(g, Qt::Key_Return);
    EXPECT_FALSE(form->state()->freeformModeOn());
    // Ending the freeform editor did not open the appointment editor again.
    EXPECT_EQ(editorCalls.size(), 1u);
    // A text field keeps its Del.
    QWidget* field = form->pages()->elements().findTextField(1, 1);
    ASSERT_NE(field, nullptr);
    g->setRow(rowOf(kBackup));
    field->setFocus();
    boxes.clear();
    // Del in a text field asks nothing and deletes nothing.
    press(field, Qt::Key_Delete);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(subjects(fileEntries()), subjects(before));
}

TEST_F(AppointmentsOnScreenTest, AnEditIsKeptWhenAnotherCopyWroteTheFileWhileTheEditorWasOpen)
{
    start();
    showGrid();
    list().addReminder(appointment(kNow.date(), 14, 0, "Meeting"));
    // A second list on the same folder loads the file and adds an entry, as another running copy
    // would. The clock is moved a minute on before the entry is added and stays there for the rest
    // of the test.
    auto otherCopyAdds = [&](const QString& subject) {
        TSaveErrorFlagValue reported;
        NoQuestions questions;
        TReminderList other(dir.path() + u'/', reported, questions);
        other.loadReminderData(false);
        platform::setClock([] { return kNow.addSecs(60); });
        other.addReminder(appointment(kNow.date(), 18, 0, subject));
    };
    // A new appointment.
    editor = [&](const TReminderEntry& shown) {
        otherCopyAdds(QStringLiteral("Theirs"));
        TReminderEntry e = shown;
        e.reminderSubject = QStringLiteral("Mine");
        return e;
    };
    grid().mnuNewDate->trigger();
    EXPECT_TRUE(subjects(fileEntries()).contains("Mine"));
    EXPECT_TRUE(subjects(fileEntries()).contains("Theirs"));

    // A change: the original is found again by its data in the reloaded list.
    editor = [&](const TReminderEntry& shown) {
        otherCopyAdds(QStringLiteral("Theirs too"));
        TReminderEntry e = shown;
        e.reminderSubject = QStringLiteral("Meeting moved");
        return e;
    };
    grid().stgReminder->setRow(rowOf("Meeting"));
    grid().mnuChange->trigger();
    const QStringList inFile = subjects(fileEntries());
    EXPECT_TRUE(inFile.contains("Meeting moved"));
    EXPECT_FALSE(inFile.contains("Meeting"));
    EXPECT_TRUE(inFile.contains("Theirs too"));
    EXPECT_TRUE(inFile.contains("Mine"));
    // The grid shows the reloaded file, including both copies' entries.
    EXPECT_EQ(gridSubjects(), inFile);
}

TEST_F(AppointmentsOnScreenTest, TheMenuComesFromTheCommandsAndFollowsTheListAndTheFreeformEditor)
{
    start();
    showGrid();
    QMenu& menu = *grid().pmnReminder;
    QStringList texts;
    // Separators are written as "-" so the menu's layout can be compared as one list.
    for (QAction* a : menu.actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(texts,
        QStringList({"&New Date", "&Change\tEnter", "&Delete\tDel", "-", "Da&te", "&Time", "&Subject", "&Location",
            "&Priority", "-", "C&onfiguration\tF10", "Print Portrait", "Print Landscape"}));
    // The menu holds the registry's own actions, not copies of them.
    for (const char* name : {"xpbNewDateClick", "TerminBearbeitenEin", "xpbDeleteDateClick",
             "mnuReminderConfigurationClick", "mnuReminderPrintPortraitClick", "mnuReminderPrintLandscapeClick"})
        EXPECT_TRUE(menu.actions().contains(form->commands()->action(QLatin1String(name)))) << name;

    // The enabled states are updated when the menu is about to show, so the signal is emitted by
    // hand.
    emit menu.aboutToShow();
    EXPECT_TRUE(grid().mnuDelete->isEnabled());
    EXPECT_TRUE(grid().mnuReminderConfiguration->isEnabled());
    // Deleting entries until the list is empty leaves nothing to change, delete or print.
    while (!list().entries().empty())
        list().deleteReminder(list().entries().front().entryId);
    form->state()->setFreeformModeOn(true);
    emit menu.aboutToShow();
    for (QAction* a : {grid().mnuDelete, grid().mnuChange, grid().mnuPrintPortrait, grid().mnuPrintLandscape,
             grid().mnuReminderConfiguration})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    // New stays enabled with an empty list and the freeform editor on.
    EXPECT_TRUE(grid().mnuNewDate->isEnabled());
    // Turned off again.
    form->state()->setFreeformModeOn(false);
}

TEST_F(AppointmentsOnScreenTest, ConfigurationFromTheMenuOpensTheReminderPage)
{
    start();
    showGrid();
    int page = -1;
    form->libraryCalls.configIt = [&](const QString&, uint8_t startPage, uint64_t) {
        // Records the page the configuration call opens on.
        page = startPage;
        return uint8_t(1);
    };
    grid().mnuReminderConfiguration->trigger();
    EXPECT_EQ(page, CONFIGPAGE_REMINDER);
}

TEST_F(AppointmentsOnScreenTest, AfterTheAlarmTheBarRestsInItsOwnColoursAndFollowsTheClock)
{
    QDateTime now = kNow.addSecs(50);
    // The clock lambda reads now by reference, so each assignment below moves the time seen by the
    // window.
    platform::setClock([&now] { return now; });
    start();
    // The only appointment: the examples repeat, which keeps the watcher busy.
    while (!list().entries().empty())
        list().deleteReminder(list().entries().front().entryId);
    addAlarmedCall(9, 1);
    const TNextAppointmentBar& bar = *area->bar;
    const auto background = [&] { return bar.PreviewDateBar()->palette().color(QPalette::Window); };
    // Runs the watcher's handler directly, first requiring that its timer is running.
    const auto tick = [&] {
        ASSERT_TRUE(form->appointments()->tmrReminder()->isActive());
        form->appointments()->tmrReminderTimer();
    };
    ASSERT_EQ(bar.PreviewDateBar()->text(), "Attention! Now is a date: Call");
    // The first tick at 09:00:50 swaps the bar's colours.
    tick();
    EXPECT_EQ(background(), colorFromBgr(0x0000FF)); // swapped
    now = kNow.addSecs(60);
    // At 09:01:00 the alarm tick leaves the bar in the colour checked on the next line.
    tick(); // the alarm
    EXPECT_EQ(background(), colorFromBgr(0xE1E1FF));
    // The last tick swaps once more and finds nothing pending: the bar is not left swapped.
    now = QDateTime(kNow.date(), QTime(9, 1, 59, 990));
    tick();
    EXPECT_FALSE(form->appointments()->tmrReminder()->isActive());
    EXPECT_EQ(background(), colorFromBgr(0xE1E1FF));
    EXPECT_EQ(bar.PreviewDateBar()->text(), "Attention! Now is a date: Call");
    // With the watcher stopped, the bar's minute timer keeps running.
    EXPECT_TRUE(bar.minuteTimer()->isActive());

    // The minute turns with the watcher at rest.
    now = QDateTime(kNow.date(), QTime(9, 2, 0, 60));
    // Lets the event loop run until the bar's minute timer rewrites the text at 09:02.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.PreviewDateBar()->text().startsWith(u"You have missed"); }))
        << bar.PreviewDateBar()->text().toStdString();
    EXPECT_EQ(bar.PreviewDateBar()->text(), "You have missed in the last minutes: Call");
    EXPECT_EQ(background(), colorFromBgr(0xFFFFFF));
    // Closes the top-level windows titled Reminder so they do not remain after the test.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == QStringLiteral("Reminder"))
            w->close();
}

} // namespace
