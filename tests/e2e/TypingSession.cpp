#include "TypingSession.h"

#include <QDir>
#include <QFile>
#include <QThread>

namespace e2e {

void TypingSession::SetUp()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "DISPLAY is not set; end-to-end tests run under xvfb-run (scripts/test.sh)";
    // Each test types into its own server, so no other test's window takes the focus meanwhile.
    QString whyNot;
    display = XDisplay::privateServer(&whyNot);
    ASSERT_TRUE(display) << whyNot.toStdString();
}

std::optional<QString> TypingSession::xdotool(const QStringList& arguments) const
{
    return runTool(QStringLiteral("xdotool"), arguments, display->name());
}

bool TypingSession::type(const QString& window, const QStringList& keys) const
{
    return display->focusAndType(window, keys);
}

QString TypingSession::startAndWait(ProgramCopy& copy, QProcess*& process) const
{
    process = copy.start();
    const QString window = copy.waitForMainWindow(process, kMainWindowTitle);
    if (!window.isEmpty())
        display->waitForMapped(window, true);
    if (!copy.waitForStarted())
        return QString();
    return window;
}

QStringList TypingSession::leftovers(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.tmp")}, QDir::Files);
}

}
