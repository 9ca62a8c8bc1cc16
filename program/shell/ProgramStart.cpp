#include "ProgramStart.h"

#include "ApplicationExceptions.h"
#include "CVMainSRC.h"
#include "InstanceWindow.h"
#include "platform/SingleInstance.h"

#include <QDir>
#include <cstring>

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

    TForm1 form;
    form.dataPath = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');
    QDir::setCurrent(form.dataPath);
    form.instanceListener = new platform::InstanceListener(
        runtimeDir, [&form](const QString& title) { return answerActivationRequest(&form, title); }, &form);
    applyStartOneInstance(&form);

    if (startMinimized) {
        form.startedMinimized = true;
        form.showMinimized();
    } else {
        form.show();
    }
    return app.exec();
}
