/*
 * Tests for the reminder watcher. Each fixture test fills a reminder list held by a test setup,
 * calls scan to find the next due moment, then drives tick at chosen clock times and checks the
 * alarm kinds raised, the texts they carry and what reached the data file. The fixture keeps the
 * last tick result in `last` so a test can read those texts after tickAt returns. restartAt
 * reloads the file and builds a fresh watcher, so only what was saved survives a restart. The free
 * tests check the missed-date texts and the repetition steps directly.
 */
#include "common/EnglishNames.h"
#include "common/FileTimes.h"
#include "common/ReminderEntries.h"
#include "common/AppointmentTestSupport.h"
#include "program/appointments/ReminderAlarmTexts.h"
#include "program/appointments/ReminderWatcher.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Builds a "Call Bob" reminder located "at work". The POPUP and ATDATE defaults give a plain alarm
// at that minute with no advance warning.
TReminderEntry due(const QDateTime& moment, TReminderAlarmType type = POPUP, TReminderAlarmRepeat repeat = ATDATE)
{
    TReminderEntry e = appointment(moment, QStringLiteral("Call Bob"));
    e.reminderLocation = QStringLiteral("at work");
    e.reminderAlarmType = type;
    e.reminderAlarmRepeat = repeat;
    return e;
}

TReminderEntry repeating(const QDateTime& moment, TReminderRepetitionTerm term, const char* detail)
{
    // Uses the OFF alarm type, so the entry is raised as a repetition rather than as an alarm.
    TReminderEntry e = due(moment, OFF);
    e.reminderRepetitionTerm = term;
    e.reminderRepetitionDetail = QLatin1String(detail);
    return e;
}

// Rebuilds the moment from the stored fields, so a test can see where a repetition step moved the
// entry.
QDateTime momentOf(const TReminderEntry& e)
{
    return at(e.reminderYear, e.reminderMonth, e.reminderDay, e.reminderHour, e.reminderMinute);
}

struct Watcher : testing::Test {
    // Held by pointer so startEmpty can swap in a whole new setup, with a new data folder, in one
    // assignment.
    std::unique_ptr<TListSetup> setup = std::make_unique<TListSetup>();
    TReminderWatcher w;

    TReminderList& list() { return setup->list; }
    // An empty data folder and a watcher that has seen nothing yet.
    void startEmpty()
    {
        setup = std::make_unique<TListSetup>();
        // A fresh watcher forgets nextDue and the timer state as well.
        w = TReminderWatcher();
    }
    // Returns the id, not the index: addReminder keeps the list ordered by moment, so a later add
    // can shift earlier entries (see the test with two alarms at one minute). entry() finds an id
    // again by lookup.
    uint64_t add(const TReminderEntry& e) { return list().entries()[size_t(list().addReminder(e).index)].entryId; }
    const TReminderEntry& entry(uint64_t id) { return list().entries()[size_t(list().indexOfId(id))]; }
    // The alarm kinds that one tick raised.
    QStringList tickAt(const QDateTime& now, bool searching = false)
    {
        // Kept so the test can read dateText, timeText and the flags of this tick afterwards.
        last = w.tick(list(), now, searching);
        QStringList kinds;
        for (const TAlarmRequest& r : last.alarms)
            kinds << r.alarmKind;
        return kinds;
    }
    // A new start: the file read again, with what was raised before.
    void restartAt(const QDateTime& now)
    {
        // Rereads the file, so any state held only in memory is lost before the new watcher scans.
        list().loadReminderData(false);
        w = TReminderWatcher();
        w.scan(list(), now);
    }
    TReminderTickResult last;
};

// Expected tick results: nothing raised, or one plain alarm.
const QStringList none;
const QStringList alarm{QStringLiteral("ALARM")};

TEST_F(Watcher, AnAlarmThatPassedBeforeTheStartIsRaisedAsMissed)
{
    add(due(at(2024, 5, 14, 14, 30)));
    // The scan runs at 16:00, after the 14:30 alarm passed, so the alarm is due as missed and the
    // timer is switched on.
    w.scan(list(), at(2024, 5, 14, 16, 0));
    EXPECT_EQ(w.nextDue.kind, DUE_MISSED);
    EXPECT_TRUE(w.timerOn);
    ASSERT_EQ(tickAt(at(2024, 5, 14, 16, 0)), QStringList{QStringLiteral("MISSED")});
    EXPECT_EQ(last.alarms[0].dateText, QStringLiteral("Today, Tuesday (May.14)"));
    EXPECT_EQ(last.alarms[0].timeText, QStringLiteral("14:30"));
    EXPECT_EQ(last.alarms[0].location, QStringLiteral("at work"));
    EXPECT_FALSE(w.nextDue.exists);
    // With nothing left due, this tick raises nothing and switches the timer off.
    EXPECT_EQ(tickAt(at(2024, 5, 14, 16, 1)), none);
    EXPECT_FALSE(w.timerOn);
}

TEST_F(Watcher, WhatWasRaisedIsInTheFileAtOnceAndNeverReturns)
{
    add(due(at(2024, 5, 14, 14, 30)));
    w.scan(list(), at(2024, 5, 14, 16, 0));
    ASSERT_EQ(tickAt(at(2024, 5, 14, 16, 0)), QStringList{QStringLiteral("MISSED")});
    // The ALARMED state is written to the file by the tick itself, before any other save.
    EXPECT_TRUE(readBytes(setup->file()).contains("<ReminderAlarmStates>\r\nALARMED\r\n</ReminderAlarmStates>"));
    restartAt(at(2024, 5, 14, 16, 1));
    EXPECT_FALSE(w.nextDue.exists);
    EXPECT_EQ(tickAt(at(2024, 5, 14, 16, 1)), none);

    // Another copy wrote the file before the alarm: its file wins, and the alarm is marked in it.
    startEmpty();
    add(due(at(2024, 5, 14, 14, 30)));
    w.scan(list(), at(2024, 5, 14, 14, 0));
    TSaveErrorFlagValue otherSaveError;
    TScriptedQuestions otherQuestions;
    // A second list on the same folder plays the other running copy; its addReminder writes the
    // shared file.
    TReminderList other(QFileInfo(setup->file()).path() + QLatin1Char('/'), otherSaveError, otherQuestions);
    ASSERT_EQ(other.loadReminderData(false), TReminderLoadOutcome::LOADED);
    TReminderEntry added = due(at(2024, 5, 20, 9, 0), OFF);
    added.reminderSubject = QStringLiteral("Added by the other copy");
    other.addReminder(added);
    // Moves the file's time forward so the file looks newer than the watcher's list.
    moveFileTimeOn(setup->file());
    ASSERT_EQ(tickAt(at(2024, 5, 14, 14, 30)), alarm);
    restartAt(at(2024, 5, 14, 14, 31));
    // After the restart the file holds both the other copy's entry and the ALARMED mark from this
    // copy's tick.
    ASSERT_EQ(list().entries().size(), 2u);
    EXPECT_EQ(list().entries()[0].reminderHasBeenReminded, ALARMED);
    EXPECT_EQ(list().entries()[1].reminderSubject, QStringLiteral("Added by the other copy"));
    EXPECT_EQ(tickAt(at(2024, 5, 14, 14, 31)), none);
}

TEST_F(Watcher, AnAlarmIsRaisedByTheFirstTickAtOrAfterItsMinute)
{
    // Both an on-time tick (14:30) and a late one (15:05) must raise ALARM, not MISSED, because
    // the scan ran at 14:00, before the minute.
    for (const QDateTime& wake : {at(2024, 5, 14, 14, 30), at(2024, 5, 14, 15, 5)}) {
        SCOPED_TRACE(wake.toString().toStdString());
        startEmpty();
        add(due(at(2024, 5, 14, 14, 30)));
        w.scan(list(), at(2024, 5, 14, 14, 0));
        EXPECT_EQ(w.nextDue.kind, DUE_ALARM);
        // A tick one minute early raises nothing but leaves the timer running.
        EXPECT_EQ(tickAt(at(2024, 5, 14, 14, 29)), none);
        EXPECT_TRUE(w.timerOn);
        ASSERT_EQ(tickAt(wake), alarm);
        EXPECT_EQ(last.alarms[0].dateText, QStringLiteral("Today, Tuesday (May.14)"));
        EXPECT_TRUE(last.refreshPreview);
    }
}

TEST_F(Watcher, AdvanceWarningThenAlarmAndAfterARestartOnlyTheAlarm)
{
    TReminderEntry e = due(at(2024, 5, 16, 10, 0), POPUP, BOTH);
    e.reminderAlarmBeforeDays = 2;
    e.reminderAlarmBeforeHours = 5; // days come first
    const uint64_t id = add(e);
    w.scan(list(), at(2024, 5, 13, 8, 0));
    EXPECT_EQ(w.nextDue.kind, DUE_WARNING);
    // 16 May 10:00 minus 2 days gives the warning at 14 May 10:00; the 5 hours are not subtracted
    // as well.
    EXPECT_EQ(QDateTime(QDate(w.nextDue.year, w.nextDue.month, w.nextDue.day), QTime(w.nextDue.hour, w.nextDue.minute)),
        at(2024, 5, 14, 10, 0));

    ASSERT_EQ(tickAt(at(2024, 5, 14, 10, 0)), QStringList{QStringLiteral("VORALARM")});
    // A warning's date text is the appointment's own date, without the missed-style "Today"
    // wording.
    EXPECT_EQ(last.alarms[0].dateText, QStringLiteral("Thursday, May.16"));
    EXPECT_EQ(entry(id).reminderHasBeenReminded, WARNED);
    EXPECT_EQ(w.nextDue.kind, DUE_ALARM);

    // WARNED was saved, so after the restart only the alarm at 16 May 10:00 remains due.
    restartAt(at(2024, 5, 15, 8, 0));
    EXPECT_EQ(w.nextDue.kind, DUE_ALARM);
    EXPECT_EQ(tickAt(at(2024, 5, 15, 8, 0)), none);
    EXPECT_EQ(tickAt(at(2024, 5, 16, 10, 0)), alarm);
}

TEST_F(Watcher, AWarningWithoutLeadTimeBecomesAnAlarmFromTheNextScanOn)
{
    const uint64_t id = add(due(at(2024, 5, 16, 10, 0), POPUP, BEFORE));
    w.scan(list(), at(2024, 5, 14, 8, 0));
    // With no lead time the first scan finds nothing due, turns the entry into an ATDATE alarm and
    // leaves the list marked changed.
    EXPECT_FALSE(w.nextDue.exists);
    EXPECT_EQ(entry(id).reminderAlarmRepeat, ATDATE);
    EXPECT_TRUE(list().reminderDataChanged);
    // Only a second scan sees the rewritten entry as an alarm.
    w.scan(list(), at(2024, 5, 14, 8, 0));
    EXPECT_EQ(w.nextDue.kind, DUE_ALARM);
}

TEST_F(Watcher, TwoAlarmsAtOneMinuteTheLaterInTheListFirst)
{
    TReminderEntry a = due(at(2024, 5, 14, 14, 30));
    a.reminderSubject = QStringLiteral("A");
    TReminderEntry b = a;
    b.reminderSubject = QStringLiteral("B");
    add(a);
    add(b); // goes before A: the same moment
    EXPECT_EQ(list().entries()[0].reminderSubject, QStringLiteral("B"));
    w.scan(list(), at(2024, 5, 14, 14, 0));
    // One tick raises one alarm, so the two are raised over two ticks: A, the later entry in the
    // list, comes first.
    ASSERT_EQ(tickAt(at(2024, 5, 14, 14, 30)), alarm);
    EXPECT_EQ(last.alarms[0].subject, QStringLiteral("A"));
    ASSERT_EQ(tickAt(at(2024, 5, 14, 14, 30)), alarm);
    EXPECT_EQ(last.alarms[0].subject, QStringLiteral("B"));
}

TEST_F(Watcher, DailyByWeekdayCodesStepsFromFridayToMonday)
{
    const uint64_t id = add(repeating(at(2024, 5, 17, 18, 0), DAILY, "MO;WE;FR;"));
    w.scan(list(), at(2024, 5, 17, 17, 0));
    EXPECT_EQ(w.nextDue.kind, DUE_REPETITION);
    EXPECT_EQ(tickAt(at(2024, 5, 17, 17, 59)), none);
    // From Friday 17 May the next listed code is MO, so the entry steps three days to Monday 20
    // May.
    ASSERT_EQ(tickAt(at(2024, 5, 17, 18, 0)), QStringList{QStringLiteral("REPETITION")});
    EXPECT_EQ(last.alarms[0].repeatCount, 1);
    // The notice carries the occurrence that passed (Friday 18:00), not the new moment.
    EXPECT_EQ(last.alarms[0].dateText, QStringLiteral("Friday, May.17"));
    EXPECT_EQ(last.alarms[0].timeText, QStringLiteral("18:00"));
    EXPECT_TRUE(last.listChanged);
    EXPECT_EQ(momentOf(entry(id)), at(2024, 5, 20, 18, 0));
    // Saved once, with the step.
    EXPECT_FALSE(list().reminderDataChanged);
    // The new moment is written to the file as year, month, day, hour and minute lines.
    EXPECT_TRUE(readBytes(setup->file()).contains("2024\r\n5\r\n20\r\n18\r\n0\r\n"));
}

TEST_F(Watcher, WeeklyAlarmThenRepetitionAndLaterOnlyRepetitions)
{
    TReminderEntry e = due(at(2024, 5, 14, 9, 0), POPUP, BOTH);
    e.reminderAlarmBeforeHours = 1;
    e.reminderRepetitionTerm = WEEKLY;
    const uint64_t id = add(e);
    w.scan(list(), at(2024, 5, 14, 7, 0));
    // The 1-hour lead puts the warning at 8:00; the alarm follows at 9:00.
    EXPECT_EQ(tickAt(at(2024, 5, 14, 8, 0)), QStringList{QStringLiteral("VORALARM")});
    EXPECT_EQ(tickAt(at(2024, 5, 14, 9, 0)), alarm);
    // A second tick at the same minute steps the weekly repetition on to 21 May 9:00.
    ASSERT_EQ(tickAt(at(2024, 5, 14, 9, 0)), QStringList{QStringLiteral("REPETITION")});
    EXPECT_EQ(last.alarms[0].repeatCount, 1);
    EXPECT_EQ(entry(id).reminderHasBeenReminded, ALARMED);
    // The next occurrence's warning cannot be raised any more, so it must not hold up the watcher.
    EXPECT_EQ(w.nextDue.kind, DUE_REPETITION);
    // The entry stays ALARMED after the step, so no warning is raised at 8:00 on 21 May.
    EXPECT_EQ(tickAt(at(2024, 5, 21, 8, 0)), none);
    EXPECT_EQ(tickAt(at(2024, 5, 21, 9, 0)), QStringList{QStringLiteral("REPETITION")});
}

TEST_F(Watcher, StepsAfterWeeksWithoutATickAreCountedInOneNotice)
{
    const uint64_t id = add(repeating(at(2024, 4, 20, 9, 0), WEEKLY, ""));
    // Weekly from 20 April: 27 April, 4 May, 11 May and 18 May are four steps, and 18 May 9:00 is
    // the first moment after 14 May 9:00.
    w.scan(list(), at(2024, 5, 14, 9, 0));
    ASSERT_EQ(tickAt(at(2024, 5, 14, 9, 0)), QStringList{QStringLiteral("REPETITION")});
    EXPECT_EQ(last.alarms[0].repeatCount, 4);
    // The notice names the oldest occurrence that passed, 20 April.
    EXPECT_EQ(last.alarms[0].dateText, QStringLiteral("Saturday, April.20"));
    EXPECT_EQ(momentOf(entry(id)), at(2024, 5, 18, 9, 0));
}

TEST_F(Watcher, ARepetitionThatCannotAdvanceStepsByOneAndSaysSoOnce)
{
    // "x" is not a usable weekly detail.
    const uint64_t id = add(repeating(at(2024, 5, 1, 9, 0), WEEKLY, "x"));
    w.scan(list(), at(2024, 5, 14, 10, 0));
    tickAt(at(2024, 5, 14, 10, 0));
    EXPECT_EQ(last.errorMessage, QStringLiteral("Problem with repetition of date: \r\nCall Bob"));
    ASSERT_EQ(last.alarms.size(), 1u);
    // The step falls back to one week at a time: 1 May, 8 May, then 15 May, which is two steps to
    // pass 14 May 10:00.
    EXPECT_EQ(last.alarms[0].repeatCount, 2);
    EXPECT_EQ(momentOf(entry(id)), at(2024, 5, 15, 9, 0));
}

TEST_F(Watcher, ATickDuringASearchDoesNoWorkButKeepsWatching)
{
    add(due(at(2024, 5, 14, 14, 30)));
    w.scan(list(), at(2024, 5, 14, 16, 0));
    // A tick made while searching raises nothing, even though the missed alarm is due.
    EXPECT_EQ(tickAt(at(2024, 5, 14, 16, 0), true), none);
    EXPECT_TRUE(w.timerOn);
    EXPECT_EQ(tickAt(at(2024, 5, 14, 16, 0)), QStringList{QStringLiteral("MISSED")});
}

TEST_F(Watcher, RaisingByAlarmType)
{
    TReminderEntry zolta = due(at(2024, 5, 14, 14, 30), ZOLTA);
    // Quotes and shell characters in the subject must reach the argument list unchanged.
    zolta.reminderSubject = QStringLiteral("Tea \"now\"; rm -rf ~");
    const uint64_t z = add(zolta);
    w.scan(list(), at(2024, 5, 14, 14, 0));
    ASSERT_EQ(tickAt(at(2024, 5, 14, 14, 30)), alarm);
    // The subject is one list element after the "-sNow:_" prefix, with "-t0" before it.
    EXPECT_EQ(last.alarms[0].zoltaArguments,
        (QStringList{QStringLiteral("-t0"), QStringLiteral("-sNow:_Tea \"now\"; rm -rf ~")}));
    EXPECT_EQ(entry(z).reminderHasBeenReminded, ALARMED);

    const uint64_t own = add(due(at(2024, 5, 14, 15, 0), MYOWN));
    w.scan(list(), at(2024, 5, 14, 14, 30));
    // A MYOWN alarm raises no alarm kind, yet the tick still marks the entry ALARMED.
    EXPECT_EQ(tickAt(at(2024, 5, 14, 15, 0)), none);
    EXPECT_EQ(entry(own).reminderHasBeenReminded, ALARMED);

    // Warnings and missed alarms differ only in the prefix: "Soon:" and "Missed:".
    EXPECT_EQ(zoltaArguments(TAlarmEvent::WARNING, QStringLiteral("x"))[1], QStringLiteral("-sSoon:_x"));
    EXPECT_EQ(zoltaArguments(TAlarmEvent::MISSED, QStringLiteral("x"))[1], QStringLiteral("-sMissed:_x"));
}

TEST(WatcherTexts, MissedDatesSayHowLongAgo)
{
    const QDate today(2024, 5, 14);
    EXPECT_EQ(missedDateText(today, today), QStringLiteral("Today, Tuesday (May.14)"));
    EXPECT_EQ(missedDateText(today.addDays(-1), today), QStringLiteral("Yesterday, Monday (May.13)"));
    EXPECT_EQ(missedDateText(today.addDays(-2), today), QStringLiteral("Day before yesterday, Sunday (May.12)"));
    // Three or more days back, the text gives only the weekday and date.
    EXPECT_EQ(missedDateText(today.addDays(-3), today), QStringLiteral("Saturday (May.11)"));
}

TEST(RepetitionSteps, Table)
{
    // Every case steps from `from` to the first moment after this one. For example, DAILY "3" from
    // 10 May 8:00 skips 13 May 8:00, which is before 9:00, and lands on 16 May: two steps.
    const QDateTime now = at(2024, 5, 14, 9, 0);
    const struct {
        TReminderRepetitionTerm term;
        const char* detail;
        QDateTime from;
        QDateTime to;
        int steps;
        bool problem;
    } cases[] = {
        {DAILY, "3", at(2024, 5, 10, 8, 0), at(2024, 5, 16, 8, 0), 2, false},
        {DAILY, "0", at(2024, 5, 13, 8, 0), at(2024, 5, 15, 8, 0), 2, false},
        {DAILY, "x", at(2024, 5, 13, 8, 0), at(2024, 5, 15, 8, 0), 2, true},
        {DAILY, "MO;WE;FR;", at(2024, 5, 10, 8, 0), at(2024, 5, 15, 8, 0), 2, false},
        {DAILY, "no codes", at(2024, 5, 10, 8, 0), at(2024, 5, 17, 8, 0), 1, false},
        {WEEKLY, "", at(2024, 5, 1, 8, 0), at(2024, 5, 15, 8, 0), 2, false},
        {WEEKLY, "2", at(2024, 5, 1, 8, 0), at(2024, 5, 15, 8, 0), 1, false},
        {WEEKLY, "0", at(2024, 5, 1, 8, 0), at(2024, 5, 15, 8, 0), 2, true},
        {MONTHLY, "", at(2024, 1, 31, 8, 0), at(2024, 5, 29, 8, 0), 4, false},
        {MONTHLY, "-1", at(2024, 5, 1, 8, 0), at(2024, 6, 1, 8, 0), 1, true},
        {MONTHLY, "100", at(2016, 1, 15, 8, 0), at(2024, 5, 15, 8, 0), 1, false},
        {MONTHLY, "14", at(2023, 12, 31, 8, 0), at(2025, 2, 28, 8, 0), 1, false},
        {YEARLY, "ignored", at(2024, 2, 29, 8, 0), at(2025, 2, 28, 8, 0), 1, false},
        {YEARLY, "", at(2024, 5, 14, 9, 1), at(2024, 5, 14, 9, 1), 0, false},
        {WEEKLY, "", at(2024, 5, 14, 9, 0), at(2024, 5, 21, 9, 0), 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.term) + " " + c.detail + " " + c.from.toString().toStdString());
        TReminderEntry e = repeating(c.from, c.term, c.detail);
        // stepRepetition moves the entry in place, so momentOf(e) reads the result.
        const TRepetitionSteps r = stepRepetition(e, now);
        EXPECT_EQ(momentOf(e), c.to);
        EXPECT_EQ(r.steps, c.steps);
        EXPECT_EQ(r.problem, c.problem);
    }
}

TEST_F(Watcher, QuestionOnLeaving)
{
    const QDateTime now = at(2024, 5, 14, 20, 30);
    const struct {
        QDateTime moment;
        bool asks;
    } cases[] = {
        {at(2024, 5, 14, 20, 40), true}, {at(2024, 5, 14, 19, 0), false}, // passed: its missed alarm is pending
        {at(2024, 5, 15, 6, 59), true}, // 10 whole hours ahead; minutes are not looked at
        {at(2024, 5, 15, 7, 0), false}, {at(2024, 5, 16, 0, 0), false}, // the day after tomorrow
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment.toString().toStdString());
        startEmpty();
        add(due(c.moment));
        w.scan(list(), now);
        EXPECT_EQ(w.doNotCloseWatchDate(list(), now).has_value(), c.asks);
    }

    startEmpty();
    // An empty list gives no question.
    EXPECT_EQ(w.doNotCloseWatchDate(list(), now), std::nullopt);
    add(due(at(2024, 5, 14, 23, 5), ZOLTA));
    w.scan(list(), now);
    EXPECT_EQ(w.doNotCloseWatchDate(list(), now),
        QStringLiteral("You wanted to be reminded to a date:\r\nAt 23:05 o'clock Call Bob\r\nDo you want Corvellum to "
                       "stay in the background and remind you?"));
    // The repetition at 21:00 comes before the 23:05 alarm, so it becomes nextDue and the question
    // switches to the repetition wording.
    const uint64_t rep = add(repeating(at(2024, 5, 14, 21, 0), DAILY, "1"));
    w.scan(list(), now);
    EXPECT_EQ(w.nextDue.entryId, rep);
    EXPECT_EQ(w.doNotCloseWatchDate(list(), now),
        QStringLiteral("There is a repetition date soon:\r\nAt 21:00 o'clock Call Bob\r\nDo you want Corvellum to "
                       "stay in the background and remind you?"));
}

} // namespace
