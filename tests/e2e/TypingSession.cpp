#include "TypingSession.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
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

std::optional<TypingSession::WindowLayout> TypingSession::windowLayout(const QString& window, bool toolBarsShown) const
{
    const std::optional<QString> geometry = xdotool({QStringLiteral("getwindowgeometry"), window});
    const std::optional<QString> screen = xdotool({QStringLiteral("getdisplaygeometry")});
    if (!geometry || !screen)
        return std::nullopt;
    const QRegularExpressionMatch at =
        QRegularExpression(QStringLiteral("Position: (\\d+),(\\d+).*Geometry: (\\d+)x(\\d+)"),
            QRegularExpression::DotMatchesEverythingOption)
            .match(*geometry);
    if (!at.hasMatch())
        return std::nullopt;
    const int height = at.captured(4).toInt();
    const int screenHeight = screen->trimmed().split(u' ').value(1).toInt();
    return WindowLayout{QPoint(at.captured(1).toInt(), at.captured(2).toInt()),
        computeMainWindowLayout(height, at.captured(3).toInt(), height, screenHeight, toolBarsShown)};
}

void FirstStartedSession::SetUp()
{
    TypingSession::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    copy = std::make_unique<ProgramCopy>(*display);
    ASSERT_TRUE(copy->valid());
    folder = copy->folder() + u'/';
    window = startAndWait(*copy, cv);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_EQ(copy->close(cv, window), 0);
}

QStringList TypingSession::leftovers(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.tmp")}, QDir::Files);
}

}
