#include "shell/ProgramStart.h"

#include "shell/ApplicationExceptions.h"
#include "mainwindow/CVMainSRC.h"
#include "shell/EnvironmentMessageBoxes.h"
#include "shell/InstanceWindow.h"
#include "platform/SingleInstance.h"

#include <QDir>
#include <QTimer>
#include <cstring>
#include <memory>

int runCorvellum(int argc, char** argv)
{
    const QString runtimeDir = platform::instanceRuntimeDir();
    platform::StartCheck start =
        platform::checkSingleInstance(runtimeDir, QStringLiteral("CorvellumMutex"), SINGLE_INSTANCE_TITLE);
    if (start.decision == platform::StartDecision::HANDED_OVER)
        return 0; // nothing of this start is created or saved
    // start.lock, when this copy took it, stays held until the process ends.

    // Qt takes its own options out of argv, so the program's first parameter is read first.
    const bool startMinimized = argc > 1 && std::strcmp(argv[1], "-m") == 0;

    TCorvellumApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvellum"));
    // The window shows itself from its start timer; closing it runs the leave path, which ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    const std::unique_ptr<EnvironmentMessageBoxes> scriptedBoxes = EnvironmentMessageBoxes::fromEnvironment();

    TStartOptions options;
    options.dataPath = QDir(QCoreApplication::applicationDirPath()).absolutePath();
    options.minimizeParameter = startMinimized;
    TForm1 form(options);
    form.instanceListener = new platform::InstanceListener(
        runtimeDir, [&form](const QString& title) { return answerActivationRequest(&form, title); }, &form);
    applyStartOneInstance(&form);

    // A copy that started beside another one (a restart, while the old copy was still leaving) takes
    // the lock and the answering of new starts as soon as they are free, so later starts hand over.
    QTimer lockRetry;
    QObject::connect(&lockRetry, &QTimer::timeout, &form, [&] {
        if (!start.lock.held())
            start.lock = platform::InstanceLock::acquire(runtimeDir, QStringLiteral("CorvellumMutex"));
        if (form.userStartOneInstance && !form.instanceListener->listening())
            form.instanceListener->start();
        if (start.lock.held() && (!form.userStartOneInstance || form.instanceListener->listening()))
            lockRetry.stop();
    });
    if (!start.lock.held() || (form.userStartOneInstance && !form.instanceListener->listening()))
        lockRetry.start(500);
    return app.exec();
}
