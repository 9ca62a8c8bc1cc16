#include "mainwindow/MainWindowRun.h"

#include "mainwindow/CVMainSRC.h"
#include "categories/Search.h"
#include "categories/SearchController.h"
#include "shell/InstanceWindow.h"
#include "shell/Skin.h"
#include "shell/WindowFrame.h"
#include "platform/SessionEnd.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QMenu> // the tray icon's menu pointer
#include <QTimer>
#include <cstdlib>

#include "platform/TrayIcon.h"

void TForm1::answerNewStarts(const QString& runtimeDir)
{
    instanceListener_ = new platform::InstanceListener(
        runtimeDir, [this](const QString& title) { return answerActivationRequest(this, title); }, this);
    applyStartOneInstance(this, userData.userStartOneInstance, instanceListener_);
}

void TForm1::endWorkers()
{
    if (workersEnded_)
        return;
    workersEnded_ = true;
    skin_->abandonReadAhead();
    if (searchArea_)
        searchArea_->search->abandonScansAhead();
}

void TForm1::releaseBeforeProcessEnd()
{
    endWorkers();
    if (instanceListener_)
        instanceListener_->stop(); // the socket file goes with it
    if (frame_ && frame_->CVTrayIcon)
        frame_->CVTrayIcon->setVisible(false);
}

int runMainWindow(const TStartOptions& options, const QString& runtimeDir, const QString& lockName,
    platform::InstanceLock& lock)
{
    // The window is not destroyed at the end: once leaving has saved everything, taking its controls down
    // one by one (hundreds of text fields with a big category) only keeps the user waiting. What it holds
    // outside the process is given back in releaseBeforeProcessEnd; the application object still goes as
    // usual (it hands the clipboard to the desktop), and the kernel drops the memory, descriptors and locks.
    // Held in a static, the window is still reachable for a leak checker.
    static TForm1* window = nullptr;
    // A shutdown or logout (SIGTERM, SIGHUP) leaves as the user leaves. One that comes while the window is
    // still being built ends the boxes of its start, and the leave follows once it stands. The signals stay
    // caught until the process ends: a second one never cuts the end short (held in a static, as the window).
    static platform::TerminationSignals* terminationSignals = nullptr;
    terminationSignals = new platform::TerminationSignals;
    static bool endedWhileBuilt = false;
    QObject::connect(terminationSignals, &platform::TerminationSignals::received, [] {
        if (window) {
            window->endSession();
        } else {
            endedWhileBuilt = true;
            QCoreApplication::exit(0);
        }
    });
    window = new TForm1(options);
    TForm1& form = *window;
    if (endedWhileBuilt)
        form.endSession();
    // When the X server goes first, Qt ends the process at once; the texts in memory are saved before.
    platform::setDisplayLostHandler([] { window->saveWithoutDisplay(); });
    // The process can also end through exit() while the event loop runs (Qt calls it when the X server goes
    // away); the workers end there too, before the static objects they use go.
    std::atexit([] { window->endWorkers(); });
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
    const int code = form.runEventLoop();
    platform::setDisplayLostHandler({});
    form.releaseBeforeProcessEnd();
    return code;
}
