#include "mainwindow/MainWindowRun.h"

#include "mainwindow/CVMainSRC.h"
#include "shell/InstanceWindow.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QTimer>

void TForm1::answerNewStarts(const QString& runtimeDir)
{
    instanceListener_ = new platform::InstanceListener(
        runtimeDir, [this](const QString& title) { return answerActivationRequest(this, title); }, this);
    applyStartOneInstance(this, userData.userStartOneInstance, instanceListener_);
}

int runMainWindow(const TStartOptions& options, const QString& runtimeDir, const QString& lockName,
    platform::InstanceLock& lock)
{
    TForm1 form(options);
    form.answerNewStarts(runtimeDir);

    // A copy that started beside another one (a restart, while the old copy was still leaving) takes
    // the lock and the answering of new starts as soon as they are free, so later starts hand over.
    QTimer lockRetry;
    QObject::connect(&lockRetry, &QTimer::timeout, &form, [&] {
        if (!lock.held())
            lock = platform::InstanceLock::acquire(runtimeDir, lockName);
        if (form.userData.userStartOneInstance && !form.instanceListener()->listening())
            form.instanceListener()->start();
        if (lock.held() && (!form.userData.userStartOneInstance || form.instanceListener()->listening()))
            lockRetry.stop();
    });
    if (!lock.held() || (form.userData.userStartOneInstance && !form.instanceListener()->listening()))
        lockRetry.start(500);
    return QApplication::exec();
}
