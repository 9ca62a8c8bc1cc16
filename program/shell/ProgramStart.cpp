#include "shell/ProgramStart.h"

#include "shell/ApplicationExceptions.h"
#include "mainwindow/MainWindowRun.h"
#include "shell/EnvironmentMessageBoxes.h"
#include "shell/InstanceWindow.h"
#include "platform/FontConfigurationPreload.h"
#include "platform/SingleInstance.h"

#include <QDir>
#include <QThreadPool>
#include <cstring>
#include <memory>

namespace {

constexpr int PAINT_THREADS_IDLE_MS = 250;

} // namespace

int runCorvellum(int argc, char** argv)
{
    const QString runtimeDir = platform::instanceRuntimeDir();
    const QString lockName = QStringLiteral("CorvellumMutex");
    platform::StartCheck start = platform::checkSingleInstance(runtimeDir, lockName, SINGLE_INSTANCE_TITLE);
    if (start.decision == platform::StartDecision::HANDED_OVER)
        return 0; // nothing of this start is created or saved
    // start.lock, when this copy took it, stays held until the process ends.
    platform::FontConfigurationPreload fontConfiguration;

    // Qt takes its own options out of argv, so the program's first parameter is read first.
    const bool startMinimized = argc > 1 && std::strcmp(argv[1], "-m") == 0;

    TCorvellumApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvellum"));
    // The window shows itself from its start timer; closing it runs the leave path, which ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt paints large stretched pictures on pool threads: idle ones end soon instead of holding their
    // stacks for the program's life.
    QThreadPool::globalInstance()->setExpiryTimeout(PAINT_THREADS_IDLE_MS);
    const std::unique_ptr<EnvironmentMessageBoxes> scriptedBoxes = EnvironmentMessageBoxes::fromEnvironment();

    fontConfiguration.wait(); // the window's first texts need it

    TStartOptions options;
    options.dataPath = QDir(QCoreApplication::applicationDirPath()).absolutePath();
    options.minimizeParameter = startMinimized;
    return runMainWindow(options, runtimeDir, lockName, start.lock);
}
