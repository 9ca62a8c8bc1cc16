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

QString TypingSession::startWithSettings(
    ProgramCopy& copy, QProcess*& process, const std::function<void(TUser&)>& change) const
{
    const QString folder = copy.folder() + u'/';
    const QString first = startAndWait(copy, process);
    if (first.isEmpty() || copy.close(process, first) != 0)
        return QString();
    TUser user = loadUser(folder + "User.xml", folder);
    change(user);
    if (saveUser(user, folder + "User.xml", true) != RESULT_LOADSAVEOKAY)
        return QString();
    return startAndWait(copy, process);
}

QStringList TypingSession::leftovers(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.tmp")}, QDir::Files);
}

}
