/*
 * Implements the watcher's rules on minute stamps, a count of minutes in which moments, warnings
 * and now are compared (findNextDueDate decodes a stamp as Julian day times 1440 plus the minute
 * of the day). findNextDueDate offers each entry's alarm, missed alarm, warning and repetition and
 * keeps the earliest in nextDue. tick acts on that single event: it raises and marks alarms
 * through the list, or steps a repeating appointment forward and saves it, and then rescans. Both
 * change entries in place; scan carries such repairs into reminderDataChanged.
 */
#include "appointments/ReminderWatcher.h"

#include "appointments/ReminderAlarmTexts.h"
#include "appointments/ReminderList.h"
#include "shared/ReminderDates.h"

namespace {

int64_t nowStamp(const QDateTime& now)
{
    // Seconds are dropped, so an event at 10:30 is due from 10:30:00 on.
    return minuteStamp(now.date(), now.time().hour(), now.time().minute());
}

// Minutes before the appointment of its advance warning; 0 when no lead field lies in its range.
int64_t leadMinutes(const TReminderEntry& e)
{
    // Days, hours and minutes are tried in that order and the first in range wins: days 2 with
    // hours 5 gives 2880, not 3180.
    if (e.reminderAlarmBeforeDays >= 1 && e.reminderAlarmBeforeDays <= 14)
        return int64_t(e.reminderAlarmBeforeDays) * 1440;
    if (e.reminderAlarmBeforeHours >= 1 && e.reminderAlarmBeforeHours <= 23)
        return int64_t(e.reminderAlarmBeforeHours) * 60;
    if (e.reminderAlarmBeforeMins >= 1 && e.reminderAlarmBeforeMins <= 59)
        return e.reminderAlarmBeforeMins;
    return 0;
}

void setEntryDate(TReminderEntry& e, const QDate& date)
{
    // Month and day keep their old values here.
    if (!date.isValid()) {
        e.reminderYear = 0; // repaired by the caller
        return;
    }
    e.reminderYear = date.year();
    e.reminderMonth = uint8_t(date.month());
    e.reminderDay = uint8_t(date.day());
}

// The interval of a repetition detail. A detail that is no number, or below 1, cannot advance the
// appointment: it counts as 1, and all but a daily interval below 1 are reported.
int64_t repetitionInterval(const QString& detail, bool reportBelowOne, bool& problem)
{
    bool ok = false;
    // Trimmed and read in base 10: " 3 " gives 3, while "3x" or "" fail and count as 1 with a
    // problem.
    const qlonglong n = detail.trimmed().toLongLong(&ok, 10);
    if (!ok) {
        problem = true;
        return 1;
    }
    if (n < 1) {
        // problem is only ever set, never cleared, so one bad step marks the whole run of steps.
        problem = problem || reportBelowOne;
        return 1;
    }
    return n;
}

void stepOnce(TReminderEntry& e, bool& problem)
{
    static const char* const kWeekdayCodes[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
    const QDate date = entryDate(e);
    const QString& detail = e.reminderRepetitionDetail;
    switch (e.reminderRepetitionTerm) {
    case DAILY:
        // A detail of up to two characters is a day count ("2": every other day); a longer one
        // lists weekday codes, and the loop walks to the next listed day, so "MO,WE" from a Monday
        // gives Wednesday. With no code found, seven days on is used.
        if (detail.size() <= 2) {
            setEntryDate(e, date.addDays(repetitionInterval(detail, false, problem)));
        } else {
            QDate next = date;
            for (int k = 0; k < 7; ++k) {
                next = next.addDays(1);
                if (detail.contains(QLatin1String(kWeekdayCodes[next.dayOfWeek() - 1])))
                    break;
            }
            setEntryDate(e, next);
        }
        break;
    case WEEKLY:
        // An empty detail means every week, with no problem.
        setEntryDate(e, date.addDays(7 * (detail.isEmpty() ? 1 : repetitionInterval(detail, true, problem))));
        break;
    case MONTHLY: {
        // Zero-based month arithmetic: November (11) plus 3 gives total 13, one year on, month 2.
        // The day is kept, so 31 January plus one month gives 31 February, left to repairEntryDate
        // below.
        const int64_t months = detail.isEmpty() ? 1 : repetitionInterval(detail, true, problem);
        const int64_t total = int64_t(e.reminderMonth) - 1 + months;
        const int64_t year = int64_t(e.reminderYear) + total / 12;
        e.reminderYear = year > 9999 ? 0 : int32_t(year);
        e.reminderMonth = uint8_t(total % 12 + 1);
        break;
    }
    // 29 February moves to 29 February of the next year, also left to repairEntryDate.
    case YEARLY: e.reminderYear += 1; break;
    // An unknown term still moves one day on, so stepRepetition's loop advances, and it counts as
    // a problem.
    default:
        problem = true;
        setEntryDate(e, date.addDays(1));
        break;
    }
    repairEntryDate(e);
}

TAlarmRequest alarmRequest(TReminderEntry& e, TAlarmEvent event, const QDate& today)
{
    const QDate date = entryDate(e);
    TAlarmRequest r;
    r.alarmKind = alarmKindText(event);
    r.subject = e.reminderSubject;
    // Each event kind has its own date wording; only the missed one depends on today.
    r.dateText = event == TAlarmEvent::WARNING ? longDateText(date)
        : event == TAlarmEvent::ALARM          ? alarmDateText(date)
                                               : missedDateText(date, today);
    r.timeText = formatHourMinute(e.reminderHour, e.reminderMinute);
    r.location = e.reminderLocation;
    if (e.reminderAlarmType == ZOLTA)
        r.zoltaArguments = zoltaArguments(event, e.reminderSubject);
    return r;
}

// MYOWN (and OFF) raise nothing; the appointment is marked all the same.
void raise(TReminderEntry& e, TAlarmEvent event, const QDate& today, TReminderTickResult& result)
{
    // refreshPreview is set even when no request is added, since the caller marks the appointment
    // anyway.
    if (e.reminderAlarmType == POPUP || e.reminderAlarmType == ZOLTA)
        result.alarms.push_back(alarmRequest(e, event, today));
    result.refreshPreview = true;
}

} // namespace

TNextDue findNextDueDate(std::vector<TReminderEntry>& list, const QDateTime& now, bool* changed)
{
    const int64_t current = nowStamp(now);
    TNextDue due;
    bool anyChange = false;

    auto offer = [&](int index, const TReminderEntry& e, TDueKind kind, int64_t moment) {
        // At the same moment a later alarm in the list wins over an earlier one; a repetition never does.
        if (due.exists && (moment > due.moment || (moment == due.moment && kind == DUE_REPETITION)))
            return;
        // Decodes the stamp: moment 1440 * J + 615 gives Julian day J at 10:15.
        const QDate date = QDate::fromJulianDay(moment / 1440);
        due.exists = true;
        due.year = date.year();
        due.month = uint8_t(date.month());
        due.day = uint8_t(date.day());
        due.hour = uint8_t(moment % 1440 / 60);
        due.minute = uint8_t(moment % 60);
        due.index = index;
        due.entryId = e.entryId;
        due.subject = e.reminderSubject;
        due.kind = kind;
        due.moment = moment;
    };

    for (int i = 0; i < int(list.size()); ++i) {
        TReminderEntry& e = list[size_t(i)];
        // Impossible dates are repaired before the moment is taken, and the repair is reported
        // through anyChange.
        anyChange |= repairEntryDate(e);
        const int64_t moment = entryMoment(e);
        if (e.reminderAlarmType != OFF) {
            // An at-date alarm stays pending while WARNED and ends only with ALARMED; a moment
            // already past is offered as missed, which tick raises without waiting.
            if ((e.reminderAlarmRepeat == ATDATE || e.reminderAlarmRepeat == BOTH)
                && e.reminderHasBeenReminded != ALARMED)
                offer(i, e, moment >= current ? DUE_ALARM : DUE_MISSED, moment);
            if (e.reminderAlarmRepeat == BEFORE || e.reminderAlarmRepeat == BOTH) {
                const int64_t lead = leadMinutes(e);
                // A warning with no valid lead becomes an at-date alarm for good; as the at-date
                // test ran before, it is offered only from the next scan.
                if (lead == 0) {
                    e.reminderAlarmBeforeDays = e.reminderAlarmBeforeHours = e.reminderAlarmBeforeMins = 0;
                    e.reminderAlarmRepeat = ATDATE;
                    anyChange = true;
                } else if (moment - lead >= current && e.reminderHasBeenReminded == NOTALARMED) {
                    // Only a warning the tick would raise: one after the alarm would block the watcher.
                    offer(i, e, DUE_WARNING, moment - lead);
                }
            }
        }
        // Repetitions are offered even with the alarm OFF and even when past; a tie with an alarm
        // at the same moment goes to the alarm.
        if (e.reminderRepetitionTerm != NONE)
            offer(i, e, DUE_REPETITION, moment);
    }
    if (changed)
        *changed = anyChange;
    return due;
}

TRepetitionSteps stepRepetition(TReminderEntry& entry, const QDateTime& now)
{
    const int64_t current = nowStamp(now);
    TRepetitionSteps r;
    int64_t moment = entryMoment(entry);
    // Steps until the moment lies strictly after now: daily at 09:00 on day D, checked at 10:00 on
    // D+3, takes four steps and lands on D+4.
    while (moment <= current) {
        const int64_t before = moment;
        stepOnce(entry, r.problem);
        ++r.steps;
        moment = entryMoment(entry);
        if (moment <= before)
            break; // could not move on (a date beyond the calendar); never loop forever
    }
    return r;
}

void TReminderWatcher::scan(TReminderList& list, const QDateTime& now)
{
    bool changed = false;
    // findNextDueDate repairs entries in place; only here does that reach reminderDataChanged, so
    // the repair goes out with the next save.
    nextDue = findNextDueDate(list.entries(), now, &changed);
    if (changed)
        list.reminderDataChanged = true;
    if (nextDue.exists)
        timerOn = true;
}

TReminderTickResult TReminderWatcher::tick(TReminderList& list, const QDateTime& now, bool searchRunning)
{
    // Cleared first: every early return leaves the timer off unless a scan finds an event; the end
    // of the method switches it back on.
    timerOn = false;
    TReminderTickResult result;
    if (!nextDue.exists || list.entries().empty())
        return result;
    if (searchRunning) {
        timerOn = true; // no work now, but the event stays pending
        return result;
    }
    // Found by identity, since saves and reloads can move or drop entries; a vanished entry only
    // causes a rescan.
    const int index = list.indexOfId(nextDue.entryId);
    if (index < 0) {
        scan(list, now);
        return result;
    }

    TReminderEntry& e = list.entries()[size_t(index)];
    const int64_t current = nowStamp(now);
    switch (nextDue.kind) {
    case DUE_REPETITION: {
        // A copy is stepped so the list changes only through changeReminder, which re-sorts and
        // saves; date and time are read before stepping, so the request shows the occurrence that
        // passed.
        TReminderEntry stepped = e;
        const QDate date = entryDate(stepped);
        const QString timeText = formatHourMinute(stepped.reminderHour, stepped.reminderMinute);
        const TRepetitionSteps steps = stepRepetition(stepped, now);
        if (steps.problem)
            result.errorMessage = repetitionProblemText(stepped.reminderSubject);
        // Before its moment a repetition takes no steps, and the tick simply waits for a later
        // one.
        if (steps.steps > 0) {
            TAlarmRequest r;
            r.alarmKind = QStringLiteral("REPETITION");
            r.subject = stepped.reminderSubject;
            r.dateText = longDateText(date);
            r.timeText = timeText;
            r.location = stepped.reminderLocation;
            r.repeatCount = steps.steps;
            list.changeReminder(nextDue.entryId, std::move(stepped));
            result.alarms.push_back(std::move(r));
            result.listChanged = true;
            result.refreshPreview = true;
            scan(list, now);
        }
        break;
    }
    case DUE_WARNING:
        // Warnings and alarms wait for their moment; a warning already given is not raised again,
        // but the rescan moves past it.
        if (current >= nextDue.moment) {
            if (e.reminderHasBeenReminded == NOTALARMED) {
                raise(e, TAlarmEvent::WARNING, now.date(), result);
                list.markReminded(e.entryId, WARNED);
            }
            scan(list, now);
        }
        break;
    case DUE_ALARM:
        if (current >= nextDue.moment) {
            if (e.reminderHasBeenReminded != ALARMED) {
                raise(e, TAlarmEvent::ALARM, now.date(), result);
                list.markReminded(e.entryId, ALARMED);
            }
            scan(list, now);
        }
        break;
    case DUE_MISSED:
        // A missed alarm has no wait: it is raised at the first tick after the scan that found it,
        // and ALARMED stops it being offered again.
        if (e.reminderHasBeenReminded != ALARMED) {
            raise(e, TAlarmEvent::MISSED, now.date(), result);
            list.markReminded(e.entryId, ALARMED);
        }
        scan(list, now);
        break;
    default: break;
    }
    timerOn = true;
    return result;
}

std::optional<QString> TReminderWatcher::doNotCloseWatchDate(const TReminderList& list, const QDateTime& now)
{
    // An empty list also switches the timer off; the other no-question cases leave timerOn as it
    // is.
    if (list.entries().empty()) {
        timerOn = false;
        return std::nullopt;
    }
    if (!nextDue.exists)
        return std::nullopt;
    const int index = list.indexOfId(nextDue.entryId);
    if (index < 0)
        return std::nullopt;
    TReminderEntry e = list.entries()[size_t(index)];
    const QDate date = entryDate(e);
    // Only an appointment on day 0 or 1, as dayDifference counts them, can ask. Hours ignore
    // minutes and add 24 for tomorrow: at 08:xx, tomorrow 06:00 gives 22 and no question, today
    // 18:00 gives 10 and asks.
    const int days = dayDifference(QDateTime(date, QTime(e.reminderHour, e.reminderMinute)), now);
    if (days != 0 && days != 1)
        return std::nullopt;
    const int hours = e.reminderHour - now.time().hour() + (days == 1 ? 24 : 0);
    if (hours < 0 || hours > 10)
        return std::nullopt;
    // The wording depends on whether the appointment has any alarm.
    return stayInBackgroundQuestion(e.reminderAlarmType != OFF, formatHourMinute(e.reminderHour, e.reminderMinute),
        e.reminderSubject);
}
