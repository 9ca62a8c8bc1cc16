/*
 * Exercises the appointments component through its host and settings-repair interfaces, which the
 * fixture implements itself, logging each request to the window as a short string in `calls` so a
 * test can check both content and order. Platform hooks swap in a settable clock and a wait
 * recorder, scripted message boxes answer any question, and injected file faults imitate locked or
 * unwritable files. A typical test writes a reminder data file into a temporary folder, calls
 * `start`, then drives timer ticks, saves or the leave check by hand. It then inspects popups,
 * shown boxes, the file's bytes and whether the reminder timer is running. `SetUp` installs the
 * hooks before any of this and `TearDown` removes them, so no test sees another's clock or faults.
 */
#include "common/SaveErrorFlagValue.h"
#include "common/RecordingEmergencyExit.h"
#include "common/ReminderEntries.h"
#include "platform/Clock.h"
#include "platform/FileFaults.h"
#include "platform/Hourglass.h"
#include "platform/MessageBoxes.h"
#include "program/appointments/Appointments.h"
#include "program/appointments/ReminderDataFile.h"
#include "program/shell/MessageRoutines.h"
#include "shared/FileOperations.h"
#include "shared/LoadSavePlugins.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using platform::MessageAnswer;

// Builds a local date and time with zero seconds, keeping each test's instants to one short call.
QDateTime at(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

// Wraps the global `appointment` builder, adding a fixed location that the popup test later reads
// back, and an alarm type that defaults to `POPUP`.
TReminderEntry appointment(const QDateTime& when, const char* subject, TReminderAlarmType alarm = POPUP)
{
    TReminderEntry e = ::appointment(when, QString::fromUtf8(subject));
    e.reminderLocation = QStringLiteral("Room 4");
    e.reminderAlarmType = alarm;
    return e;
}

// A data folder, the main window's side as a log, and a clock the test sets.
struct Appointments : testing::Test, TAppointmentsHost, TSettingsRepair {
    // Removed with the fixture, so every test starts from an empty data folder.
    QTemporaryDir dir;
    // Read through the clock hook at call time, so a test moves time forward just by assigning to
    // it before the next tick.
    QDateTime clock = at(2027, 3, 1, 9, 0);
    TSaveErrorFlagValue saveErrorReported;
    // Every wait the code asks the platform for; the first-start test expects none, so the
    // examples appear without delay.
    std::vector<int> waits;
    platform::ScriptedMessageBoxes boxes;
    QStringList calls; // what the appointments asked of the window, in order
    // Declines by default, which keeps a damaged file in place; a test swaps in a functor to
    // simulate a successful repair.
    std::function<bool(const QString&, TInternalLoadSaveState)> repair
        = [](const QString&, TInternalLoadSaveState) { return false; };
    std::vector<TAlarmRequest> popups;
    // The day the calendar claims to show; the date refresh compares it with today's day to decide
    // whether to turn the calendar.
    int calendarDay = 1;
    int rests = 0; // the watcher told the bar that no tick follows
    bool searching = false;
    // Records exits instead of leaving the process; `SetUp` adds a hook that also logs them into
    // `calls`.
    TRecordingEmergencyExit emergencyExit;
    // Declared last because members are built in declaration order, and this one takes references
    // to the flag, the exit and the fixture as both host and repair handler.
    TAppointments appointments{*this, saveErrorReported, emergencyExit, *this};

    // The comma operator logs the call and then yields true, so loading the configuration always
    // succeeds here.
    bool loadReminderConfig() override { return calls << QStringLiteral("config"), true; }
    void saveReminderConfig() override { calls << QStringLiteral("saveConfig"); }
    bool repairSettingsFile(const QString& path, const QString& name, const QString& kind, TInternalLoadSaveState state,
        const QString& description) override
    {
        // Logs name, kind and the numeric load state, so a test can match the exact repair request
        // and its place in the call order.
        calls << QStringLiteral("repair %1 %2 %3").arg(name, kind).arg(int(state));
        EXPECT_EQ(path, file());
        EXPECT_EQ(description, reminderRepairText());
        // Whatever the current `repair` functor returns tells the appointments whether the file
        // was repaired.
        return repair(path, state);
    }
    bool searchRunning() const override { return searching; }
    void refreshReminder() override { calls << QStringLiteral("grid"); }
    void clearReminderSelection() override { calls << QStringLiteral("clearSelection"); }
    void RefreshPreviewDate() override { calls << QStringLiteral("bar"); }
    void blinkPreviewDate() override { }
    void restPreviewDate() override { ++rests; }
    bool previewDateAttention() const override { return false; }
    int calendarSelectedDay() const override { return calendarDay; }
    void setCalendarToToday() override { calls << QStringLiteral("calendarToday"); }
    void loadPlugins() override { calls << QStringLiteral("plugins"); }
    // Recorded, unless a test asks for the library's real popup.
    void showAlarmPopup(const TAlarmRequest& request) override
    {
        // False by default, so popups are only recorded; the plugin test sets it to see the widget
        // that is really built.
        if (realPopup)
            libraryAlarmPopup({}, 0)(request);
        else
            popups.push_back(request);
    }
    bool realPopup = false;

    void SetUp() override
    {
        // The lambda captures the fixture, so later assignments to `clock` are what the code under
        // test sees.
        platform::setClock([this] { return clock; });
        platform::setWaitHook([this](int ms) { waits.push_back(ms); });
        // The flag is formatted as a number, so an exit without a message logs as "exit 0", as the
        // locked-file test expects.
        emergencyExit.also = [this](bool message) { calls << QStringLiteral("exit %1").arg(message); };
    }
    void TearDown() override
    {
        // Faults are cleared first so none carries over into the next test's file access.
        platform::clearFileFaults();
        platform::setWaitHook({});
        platform::setClock({});
    }

    // The trailing slash matters because the data folder is passed to `start` and joined directly
    // with the file name.
    QString dataPath() const { return dir.path() + QLatin1Char('/'); }
    QString file() const { return dataPath() + QStringLiteral("ReminderData.xml"); }
    // An optional `count` replaces line index 3 of the built file; a count that disagrees with the
    // entries written is how a test damages the file.
    void writeList(const std::vector<TReminderEntry>& list, const QString& count = QString())
    {
        QStringList lines = buildReminderDataLines(list);
        if (!count.isEmpty())
            lines[3] = count;
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Lines are joined with CRLF, including a final one, and written as Latin-1.
        f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    }
    QByteArray fileBytes() const
    {
        QFile f(file());
        // A missing or unreadable file yields an empty array, so a comparison fails instead of
        // throwing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList subjects()
    {
        QStringList out;
        for (const TReminderEntry& e : appointments.list()->entries())
            out << e.reminderSubject;
        return out;
    }
    // "Watching" means the reminder timer is active; tests use it to see whether ticks will keep
    // coming.
    bool watching() const { return appointments.tmrReminder()->isActive(); }
};

TEST_F(Appointments, StartReadsTheFileShowsItAndWatches)
{
    writeList({appointment(at(2027, 3, 1, 10, 0), "Dentist")});
    appointments.start(dataPath(), false);
    EXPECT_EQ(subjects(), QStringList{QStringLiteral("Dentist")});
    // The expected order: configuration first, then the grid, the preview bar, and the selection
    // cleared last.
    EXPECT_EQ(calls, (QStringList{"config", "grid", "bar", "clearSelection"}));
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(watching());
    // The alarm is one hour ahead of the clock, so the next due item is that alarm and the timer
    // ticks every 5000 ms.
    EXPECT_EQ(appointments.tmrReminder()->interval(), 5000);
    EXPECT_EQ(appointments.watcher().nextDue.kind, DUE_ALARM);
}

TEST_F(Appointments, AMissingFileGivesTheExamplesAtOnceOnTheFirstStart)
{
    // A first start with no file writes the two example entries at once and marks the list
    // unchanged, since file and list already agree.
    appointments.start(dataPath(), true);
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(appointments.list()->entries().size(), 2u);
    EXPECT_TRUE(QFile::exists(file()));
    EXPECT_FALSE(appointments.list()->reminderDataChanged);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(watching()); // the examples repeat
}

TEST_F(Appointments, ADamagedFileAsksTheRepairQuestion)
{
    const std::vector<TReminderEntry> two{appointment(at(2027, 3, 1, 8, 0), "one"),
        appointment(at(2027, 3, 2, 8, 0), "two")};
    const QString parseError = QStringLiteral("repair ReminderData.xml ReminderData %1").arg(int(RESULT_ERRORPARSE));

    // Declined: the decoded appointments stay, nothing is written or watched.
    writeList(two, QStringLiteral("3"));
    // Kept to prove that declining the repair leaves the file byte for byte untouched.
    const QByteArray damaged = fileBytes();
    appointments.start(dataPath(), false);
    EXPECT_EQ(calls, (QStringList{"config", parseError, "grid", "bar", "clearSelection"}));
    // Only the first two subjects are compared, since the entries that did decode are what must
    // survive.
    EXPECT_EQ(subjects().mid(0, 2), (QStringList{"one", "two"}));
    EXPECT_FALSE(watching());
    EXPECT_EQ(fileBytes(), damaged);

    // Repaired (the damaged file moved aside): the examples are written and watched.
    calls.clear();
    // Moving the file aside leaves no data file, so the reload falls back to writing the examples.
    repair = [](const QString& path, TInternalLoadSaveState) { return QFile::rename(path, path + ".damaged"); };
    appointments.loadReminder();
    // Index 1, because the configuration load is always logged first.
    EXPECT_EQ(calls.value(1), parseError);
    EXPECT_EQ(appointments.list()->entries().size(), 2u);
    // The first example entry carries this free-text value, showing that the list came from the
    // examples, not the damaged file.
    EXPECT_EQ(appointments.list()->entries()[0].reminderFree1, QStringLiteral("Free1"));
    EXPECT_TRUE(QFile::exists(file()));
    EXPECT_TRUE(watching());
}

TEST_F(Appointments, ALockedFileShowsItsMessageAndLeavesWithoutSaving)
{
    writeList({appointment(at(2027, 3, 1, 10, 0), "Dentist")});
    // A read fault on the data file stands for a file another program has locked.
    platform::injectFileFault(platform::FileOp::Read, QStringLiteral("ReminderData.xml"));
    appointments.start(dataPath(), false);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].kind, platform::MessageKind::ERROR);
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Load Error! File ") + file() + " is in use and locked."));
    // After the error box the component exits without a further message and never reaches the grid
    // or the timer.
    EXPECT_EQ(calls, (QStringList{"config", "exit 0"}));
    EXPECT_FALSE(watching());
}

TEST_F(Appointments, AFailedSaveAsksOnceAndTriesAgainOnYes)
{
    writeList({appointment(at(2027, 3, 1, 10, 0), "Dentist")});
    appointments.start(dataPath(), false);
    // Write and create faults are both injected with a count of 2; the test expects one question
    // and the entry to reach the file after the retry.
    platform::injectFileFault(platform::FileOp::Write, QStringLiteral("ReminderData.xml"), 2);
    platform::injectFileFault(platform::FileOp::Create, QStringLiteral("ReminderData.xml"), 2);
    ASSERT_TRUE(watching());
    bool watchingDuringTheQuestion = true;
    boxes.onShow([&](const platform::MessageRequest&) {
        // Sampled inside the box callback, since the timer must be stopped while the save waits
        // for an answer and running again afterwards.
        watchingDuringTheQuestion = watching(); // no tick may change the list while the save waits
        return MessageAnswer::YES;
    });
    // Adding an entry is what triggers the save here; the file holding the new subject afterwards
    // proves the retry succeeded.
    appointments.list()->addReminder(appointment(at(2027, 3, 5, 10, 0), "Later"));
    EXPECT_FALSE(watchingDuringTheQuestion);
    EXPECT_TRUE(watching());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.lastText(), reminderSaveQuestion(file()));
    EXPECT_FALSE(appointments.list()->reminderDataChanged);
    EXPECT_TRUE(fileBytes().contains("Later"));
}

TEST_F(Appointments, SavingAfterAnotherCopyWroteReloadsShowsAndWatchesItsList)
{
    writeList({appointment(at(2027, 3, 1, 10, 0), "mine")});
    appointments.start(dataPath(), false);
    // Replacing the file behind the running component imitates another running copy saving its own
    // list.
    QFile::remove(file());
    writeList({appointment(at(2027, 3, 1, 8, 0), "theirs")});
    calls.clear();
    // Instead of overwriting, the save adopts the newer file, then repaints and reports
    // `RELOADED`.
    EXPECT_EQ(appointments.saveReminder(), TReminderSaveOutcome::RELOADED);
    EXPECT_EQ(subjects(), QStringList{QStringLiteral("theirs")});
    EXPECT_EQ(calls, (QStringList{"saveConfig", "grid", "bar", "clearSelection"}));
    // The adopted entry lies an hour before the clock, so the next due item becomes a missed one.
    EXPECT_EQ(appointments.watcher().nextDue.kind, DUE_MISSED);
}

TEST_F(Appointments, TicksRaiseThePopupWithTheAppointmentsTexts)
{
    // One entry half an hour before the clock and one a minute after it, so the first tick finds a
    // missed item and the alarm comes later.
    writeList({appointment(at(2027, 3, 1, 8, 30), "Missed call"), appointment(at(2027, 3, 1, 9, 1), "Dentist")});
    appointments.start(dataPath(), false);
    calls.clear();

    appointments.tmrReminderTimer();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].alarmKind, QStringLiteral("MISSED"));
    EXPECT_EQ(popups[0].subject, QStringLiteral("Missed call"));
    EXPECT_TRUE(popups[0].dateText.startsWith(QStringLiteral("Today, ")));
    EXPECT_EQ(popups[0].timeText, QStringLiteral("08:30"));
    EXPECT_EQ(popups[0].location, QStringLiteral("Room 4"));
    // A tick that raises a popup only refreshes the preview bar; the grid is left alone.
    EXPECT_EQ(calls, QStringList{"bar"});
    EXPECT_TRUE(watching());

    appointments.tmrReminderTimer(); // 09:00: the alarm at 09:01 is not due yet
    EXPECT_EQ(popups.size(), 1u);
    clock = at(2027, 3, 1, 9, 1);
    appointments.tmrReminderTimer();
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[1].alarmKind, QStringLiteral("ALARM"));
    EXPECT_EQ(popups[1].subject, QStringLiteral("Dentist"));
    EXPECT_EQ(popups[1].timeText, QStringLiteral("09:01"));
    EXPECT_EQ(popups[1].repeatCount, 0);
    EXPECT_TRUE(popups[1].zoltaArguments.isEmpty());
    // With both entries raised the watcher has nothing left and stops the timer.
    appointments.tmrReminderTimer();
    EXPECT_FALSE(watching()); // nothing left to raise
}

TEST_F(Appointments, TheBarLearnsWhenNoTickFollows)
{
    writeList({appointment(at(2027, 3, 1, 9, 1), "Dentist")});
    appointments.start(dataPath(), false);
    appointments.tmrReminderTimer(); // 09:00: not due yet
    clock = at(2027, 3, 1, 9, 1);
    appointments.tmrReminderTimer(); // the alarm; one more tick follows
    EXPECT_EQ(popups.size(), 1u);
    // No rest is signalled while a further tick is still due.
    EXPECT_EQ(rests, 0);
    appointments.tmrReminderTimer();
    EXPECT_FALSE(watching());
    EXPECT_EQ(rests, 1);

    // A box that a tick opens pauses the watcher: a rest until the box is answered.
    TReminderEntry weekly = appointment(at(2027, 2, 22, 8, 0), "Yoga", OFF);
    weekly.reminderRepetitionTerm = WEEKLY;
    weekly.reminderRepetitionDetail = QStringLiteral("every");
    appointments.list()->addReminder(weekly);
    appointments.findNextDueDate();
    ASSERT_TRUE(watching());
    rests = 0;
    int restsDuringBox = -1;
    boxes.onShow([&](const platform::MessageRequest&) {
        restsDuringBox = rests;
        return MessageAnswer::OK;
    });
    appointments.tmrReminderTimer();
    // Exactly one rest is signalled before the box is shown, and watching resumes after the
    // answer.
    EXPECT_EQ(restsDuringBox, 1);
    EXPECT_TRUE(watching());
}

TEST_F(Appointments, ATickDuringASearchWaitsAndTheNextOneRaises)
{
    writeList({appointment(at(2027, 3, 1, 8, 30), "Missed call")});
    // While a search runs the tick raises nothing but keeps the timer going, so the next tick
    // after the search raises the popup.
    searching = true;
    appointments.start(dataPath(), false);
    appointments.tmrReminderTimer();
    EXPECT_TRUE(popups.empty());
    EXPECT_TRUE(watching());
    searching = false;
    appointments.tmrReminderTimer();
    EXPECT_EQ(popups.size(), 1u);
}

TEST_F(Appointments, ARepetitionStepIsSavedShownAndAnnounced)
{
    TReminderEntry weekly = appointment(at(2027, 2, 15, 8, 0), "Team meeting", OFF);
    weekly.reminderRepetitionTerm = WEEKLY;
    writeList({weekly});
    appointments.start(dataPath(), false);
    calls.clear();
    appointments.tmrReminderTimer();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].alarmKind, QStringLiteral("REPETITION"));
    // Each weekly step adds seven days until the date passes the clock; three steps are needed
    // here, and the count reaches the popup.
    EXPECT_EQ(popups[0].repeatCount, 3); // 15 Feb -> 22 Feb -> 1 Mar 08:00 -> 8 Mar
    EXPECT_EQ(calls, (QStringList{"grid", "bar"}));
    std::vector<TReminderEntry> saved;
    // Reads the file back through the same row parser, proving that the advanced date was saved,
    // not just shown.
    ASSERT_EQ(parseReminderDataRows(loadXmlLines(file(), QStringLiteral("ReminderDataRows"), 0).xmlLines, saved),
        RESULT_LOADSAVEOKAY);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(std::make_tuple(saved[0].reminderMonth, saved[0].reminderDay), std::make_tuple(uint8_t(3), uint8_t(8)));
}

TEST_F(Appointments, ARepetitionThatCannotAdvanceIsReportedOnce)
{
    TReminderEntry weekly = appointment(at(2027, 2, 22, 8, 0), "Yoga", OFF);
    weekly.reminderRepetitionTerm = WEEKLY;
    weekly.reminderRepetitionDetail = QStringLiteral("every");
    writeList({weekly});
    appointments.start(dataPath(), false);
    appointments.tmrReminderTimer();
    appointments.tmrReminderTimer();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].kind, platform::MessageKind::ERROR);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Problem with repetition of date: \r\nYoga"));
    ASSERT_EQ(popups.size(), 1u);
    // Two weekly steps succeed before advancing fails, and the second tick reports the failure
    // without raising another popup.
    EXPECT_EQ(popups[0].repeatCount, 2); // a week at a time
}

TEST_F(Appointments, AnAlarmForAnUnstartableTimerProgramShowsTheLibraryPopup)
{
    TPluginList plugins;
    clearPluginList(plugins);
    // Slot 2 of the plugin list points to a program that does not exist, so a `ZOLTA` alarm cannot
    // start it.
    plugins.pluginList[2].pluginPath = dataPath() + QStringLiteral("no such timer program");
    ASSERT_EQ(savePluginList(plugins, dataPath() + QStringLiteral("Plugins.xml"), true), 0);
    // A subject with quotes and a semicolon checks that the text reaches the popup's labels
    // intact.
    writeList({appointment(at(2027, 3, 1, 8, 30), "Call \"Bob\"; echo", ZOLTA)});
    realPopup = true; // the real export
    appointments.start(dataPath(), false);
    appointments.tmrReminderTimer();

    EXPECT_TRUE(calls.contains(QStringLiteral("plugins")));
    QWidget* popup = nullptr;
    // Finds the visible top-level window titled as a missed reminder, since the item lies before
    // the clock.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == QStringLiteral("Missed") && w->isVisible())
            popup = w;
    ASSERT_NE(popup, nullptr);
    QStringList labels;
    for (QLabel* l : popup->findChildren<QLabel*>())
        labels << l->text();
    EXPECT_TRUE(labels.join('|').contains(QStringLiteral("Bob"))) << labels.join('|').toStdString();
    // Closed and the event queue drained so the widget does not linger into later tests.
    popup->close();
    QApplication::processEvents();
}

TEST_F(Appointments, LeavingAsksAboutAnAlarmWithinTenHours)
{
    struct Case {
        QDateTime now;
        QDateTime when;
        TReminderAlarmType alarm;
        TReminderRepetitionTerm repetition;
        QString question; // empty: no question, the program leaves
    };
    const QString alarmText = QStringLiteral("You wanted to be reminded to a date:\r\nAt %1 o'clock Dentist\r\n"
                                             "Do you want Corvellum to stay in the background and remind you?");
    const QString repetitionText = QStringLiteral("There is a repetition date soon:\r\nAt %1 o'clock Dentist\r\n"
                                                  "Do you want Corvellum to stay in the background and remind you?");
    const QDateTime morning = at(2027, 3, 1, 9, 45);
    // The cases show that distance is counted by the hour of the clock: 19 minus 9 is 10 and asks,
    // 20 minus 9 is 11 and does not, and an evening 21 to a next-morning 7 counts as 10 and asks.
    const Case cases[] = {
        {morning, at(2027, 3, 1, 19, 59), POPUP, NONE, alarmText.arg("19:59")},               // 10 whole hours ahead
        {morning, at(2027, 3, 1, 20, 0), POPUP, NONE, QString()},                             // 11
        {morning, at(2027, 3, 2, 7, 15), POPUP, NONE, QString()},                             // tomorrow, 22 hours
        {at(2027, 3, 1, 21, 10), at(2027, 3, 2, 7, 15), MYOWN, NONE, alarmText.arg("07:15")}, // tomorrow, 10
        {at(2027, 3, 1, 21, 10), at(2027, 3, 3, 6, 0), POPUP, NONE, QString()},               // the day after tomorrow
        {morning, at(2027, 3, 1, 15, 0), OFF, DAILY, repetitionText.arg("15:00")},
        {morning, at(2027, 3, 1, 15, 0), OFF, NONE, QString()}, // nothing pending
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when.toString(Qt::ISODate).toStdString());
        clock = c.now;
        // Each case gets its own component and folder, so no list, timer or question carries from
        // one case to the next.
        QTemporaryDir folder;
        TSaveErrorFlagValue reported;
        TAppointments leaving(*this, reported, emergencyExit, *this);
        TReminderEntry e = appointment(c.when, "Dentist", c.alarm);
        e.reminderRepetitionTerm = c.repetition;
        // The old file is removed first so `writeList` writes a file holding just this case's
        // entry.
        QFile::remove(file());
        writeList({e});
        QFile::copy(file(), folder.path() + QStringLiteral("/ReminderData.xml"));
        leaving.start(folder.path() + QLatin1Char('/'), false);
        // Boxes from `start` are cleared, so only the leave question is counted.
        boxes.clear();
        boxes.answerNext(MessageAnswer::YES);
        const int answer = leaving.doNotCloseWatchDate();
        if (c.question.isEmpty()) {
            EXPECT_TRUE(boxes.shown().empty());
            EXPECT_EQ(answer, CONFIRM_NO);
        } else {
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.lastText().toStdString(), c.question.toStdString());
            EXPECT_EQ(boxes.shown()[0].buttons, platform::MessageButtons::YES_NO);
            EXPECT_EQ(answer, CONFIRM_YES);
        }
    }
}

TEST_F(Appointments, LeavingWithNoAnswerOrAnEmptyListLeaves)
{
    writeList({appointment(at(2027, 3, 1, 10, 0), "Dentist")});
    appointments.start(dataPath(), false);
    boxes.answerNext(MessageAnswer::NO);
    EXPECT_EQ(appointments.doNotCloseWatchDate(), CONFIRM_NO);
    // A `NONE` answer, for a box that could not be shown, leaves just as a "no" does, yet both
    // boxes count as shown.
    boxes.answerNext(MessageAnswer::NONE); // no box could be shown
    EXPECT_EQ(appointments.doNotCloseWatchDate(), CONFIRM_NO);
    EXPECT_EQ(boxes.shown().size(), 2u);

    // Deleting the only entry empties the list; leaving then asks nothing and the timer stops.
    appointments.list()->deleteReminder(appointments.list()->entries()[0].entryId);
    EXPECT_EQ(appointments.doNotCloseWatchDate(), CONFIRM_NO);
    EXPECT_FALSE(watching());
}

TEST_F(Appointments, TheWindowComingBackTurnsTheCalendarToTodayAndScansAgain)
{
    writeList({appointment(at(2027, 3, 1, 10, 0), "Dentist")});
    appointments.start(dataPath(), false);
    clock = at(2027, 3, 2, 8, 0); // the window was away overnight
    // The calendar still shows yesterday's day number, which differs from today's, so the refresh
    // turns it to today before repainting.
    calendarDay = 1;
    calls.clear();
    appointments.refreshAllDateRelevantThings();
    EXPECT_EQ(appointments.todayDay, 2);
    EXPECT_EQ(calls, (QStringList{"calendarToday", "grid", "bar"}));
    EXPECT_EQ(appointments.watcher().nextDue.kind, DUE_MISSED);

    // Once the calendar already shows today, only the grid and bar are refreshed.
    calendarDay = 2;
    calls.clear();
    appointments.refreshAllDateRelevantThings();
    EXPECT_EQ(calls, (QStringList{"grid", "bar"}));
}

} // namespace
