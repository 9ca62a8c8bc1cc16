#pragma once
// The watcher's 5-second timer: each tick asks the rules (ReminderWatcher) and hands what they returned to
// the main window, which raises the alarms and refreshes the grid and the next-appointment bar.
#include "appointments/ReminderWatcher.h"

#include <QObject>
#include <functional>

class QTimer;
class TReminderList;

class TReminderWatchTimer : public QObject {
    Q_OBJECT
public:
    TReminderWatchTimer(TReminderList& list, TReminderWatcher& watcher, QObject* parent = nullptr);

    QTimer* tmrReminder;
    // searchState is 1 (a search is running).
    std::function<bool()> searchRunning = [] { return false; };
    // Called after every tick with what it found.
    std::function<void(const TReminderTickResult&)> handleTick;

    // The scan; the timer runs when an event is pending.
    void findNextDueDate();
    // The timer follows the watcher's state.
    void syncTimer();
    void tmrReminderTimer();

private:
    TReminderList& list;
    TReminderWatcher& watcher;
};
