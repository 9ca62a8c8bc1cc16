#include "mainwindow/MainWindowRun.h"

#include "mainwindow/CVMainSRC.h"
#include "shell/InstanceWindow.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QTimer>

int runMainWindow(const TStartOptions& options, const QString& runtimeDir, const QString& lockName,
    platform::InstanceLock& lock)
{
    TForm1 form(options);
    form.instanceListener = new platform::InstanceListener(
        runtimeDir, [&form](const QString& title) { return answerActivationRequest(&form, title); }, &form);
    applyStartOneInstance(&form, form.userStartOneInstance, form.instanceListener);

    // A copy that started beside another one (a restart, while the old copy was still leaving) takes
    // the lock and the answering of new starts as soon as they are free, so later starts hand over.
    QTimer lockRetry;
    QObject::connect(&lockRetry, &QTimer::timeout, &form, [&] {
        if (!lock.held())
            lock = platform::InstanceLock::acquire(runtimeDir, lockName);
        if (form.userStartOneInstance && !form.instanceListener->listening())
            form.instanceListener->start();
        if (lock.held() && (!form.userStartOneInstance || form.instanceListener->listening()))
            lockRetry.stop();
    });
    if (!lock.held() || (form.userStartOneInstance && !form.instanceListener->listening()))
        lockRetry.start(500);
    return QApplication::exec();
}
