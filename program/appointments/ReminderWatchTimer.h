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
    // searchRunning: a search is in progress (a tick then does no work).
    TReminderWatchTimer(TReminderList& list, TReminderWatcher& watcher, std::function<bool()> searchRunning,
        QObject* parent = nullptr);

    QTimer* tmrReminder;

    // The scan; the timer runs when an event is pending.
    void findNextDueDate();
    // The timer follows the watcher's state.
    void syncTimer();
    // Stops the ticks (while the user answers or edits); syncTimer or the next scan resumes them.
    void pause();
    void tmrReminderTimer();

signals:
    // After every tick: what it found.
    void ticked(const TReminderTickResult& result);
    // The timer stopped and no tick follows until it is started again.
    void rests();

private:
    TReminderList& list;
    TReminderWatcher& watcher;
    const std::function<bool()> searchRunning;
};
