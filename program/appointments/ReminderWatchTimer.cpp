/*
 * Drives the watcher from a Qt timer. findNextDueDate scans and syncTimer makes the 5-second timer
 * follow watcher.timerOn. Each timeout runs one tick and emits ticked, then rests when no further
 * tick is scheduled.
 */
#include "appointments/ReminderWatchTimer.h"

#include "appointments/ReminderList.h"
#include "platform/Clock.h"

#include <QTimer>

TReminderWatchTimer::TReminderWatchTimer(TReminderList& list, TReminderWatcher& watcher,
    std::function<bool()> searchRunning, QObject* parent)
    : QObject(parent)
    , tmrReminder(new QTimer(this))
    , list(list)
    , watcher(watcher)
    , searchRunning(std::move(searchRunning))
{
    tmrReminder->setObjectName(QStringLiteral("tmrReminder"));
    tmrReminder->setInterval(5000);
    connect(tmrReminder, &QTimer::timeout, this, &TReminderWatchTimer::tmrReminderTimer);
}

void TReminderWatchTimer::findNextDueDate()
{
    watcher.scan(list, platform::now());
    syncTimer();
}

void TReminderWatchTimer::syncTimer()
{
    if (!watcher.timerOn)
        pause();
    else if (!tmrReminder->isActive())
        tmrReminder->start();
}

void TReminderWatchTimer::pause()
{
    tmrReminder->stop();
    emit rests();
}

void TReminderWatchTimer::tmrReminderTimer()
{
    // Stopped first and restarted only when the tick left timerOn set, so the next tick comes a
    // full interval after this one.
    tmrReminder->stop();
    const TReminderTickResult result = watcher.tick(list, platform::now(), searchRunning());
    if (watcher.timerOn)
        tmrReminder->start();
    emit ticked(result);
    // No tick follows this one: nothing is pending any more, or its work stopped the watcher.
    if (!tmrReminder->isActive())
        emit rests();
}
