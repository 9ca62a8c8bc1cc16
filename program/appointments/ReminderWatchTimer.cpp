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
        tmrReminder->stop();
    else if (!tmrReminder->isActive())
        tmrReminder->start();
}

void TReminderWatchTimer::tmrReminderTimer()
{
    tmrReminder->stop();
    const TReminderTickResult result = watcher.tick(list, platform::now(), searchRunning());
    syncTimer();
    emit ticked(result);
}
