#pragma once
// The appointment watcher's rules: the scan for the next due event, the tick that raises it, the steps of a
// repeating appointment and the question on leaving. Pure functions of the list and the clock passed in; the
// main window's 5-second timer only calls them and carries out what they return.
#include "appointments/ReminderEntry.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TReminderList;

enum TDueKind : uint8_t { DUE_NONE = 0, DUE_REPETITION = 1, DUE_WARNING = 2, DUE_ALARM = 3, DUE_MISSED = 4 };

// The pending event. For a warning the moment is the warning's, for the other kinds the appointment's own.
struct TNextDue {
    bool exists = false;
    int32_t year = 0;
    uint8_t month = 0;
    uint8_t day = 0;
    uint8_t hour = 0;
    uint8_t minute = 0;
    int index = -1;
    uint64_t entryId = 0;
    QString subject;
    TDueKind kind = DUE_NONE;
    int64_t moment = 0; // minuteStamp of year..minute
};

// Scans the list for the single next event. Repairs impossible dates and turns a warning without any lead
// time into an at-date alarm, in place; returns true in *changed when it did.
TNextDue findNextDueDate(std::vector<TReminderEntry>& list, const QDateTime& now, bool* changed = nullptr);

// One repetition step as far as needed: the appointment moves on until its moment lies after now.
struct TRepetitionSteps {
    int steps = 0;
    bool problem = false; // the detail gave no usable interval; an interval of 1 was used
};
TRepetitionSteps stepRepetition(TReminderEntry& entry, const QDateTime& now);

// What the main window must raise. A popup request goes to ShowAlarm; one with zoltaArguments goes to the
// timer program of plugin slot 3 instead, and to the popup when that program cannot be started.
struct TAlarmRequest {
    QString alarmKind; // "VORALARM", "ALARM", "REPETITION", "MISSED"
    QString subject;
    QString dateText;
    QString timeText;
    QString location;
    int repeatCount = 0;
    QStringList zoltaArguments;
};

struct TReminderTickResult {
    std::vector<TAlarmRequest> alarms;
    QString errorMessage;        // shown with the error box when not empty
    bool refreshPreview = false; // an appointment was raised or moved: refresh the next-appointment bar
    bool listChanged = false;    // a repetition step re-sorted (and saved) the list: refresh the grid
};

class TReminderWatcher {
public:
    TNextDue nextDue;
    bool timerOn = false; // tmrReminder

    // The scan over the list; switches the timer on when an event is pending, never off.
    void scan(TReminderList& list, const QDateTime& now);
    // One tick of the timer. searchRunning: a search is in progress; the tick then does no work.
    TReminderTickResult tick(TReminderList& list, const QDateTime& now, bool searchRunning);
    // The question on leaving when the pending appointment is close; empty when the answer is No unasked.
    std::optional<QString> doNotCloseWatchDate(const TReminderList& list, const QDateTime& now);
};
