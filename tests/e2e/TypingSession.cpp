#include "TypingSession.h"

#include <QDir>
#include <QFile>
#include <QThread>

namespace e2e {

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
