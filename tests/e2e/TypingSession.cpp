#include "TypingSession.h"

#include "shared/LoadSaveUser.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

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
    return copy.waitForStartedWindow(process, kMainWindowTitle);
}

std::optional<WindowLayout> TypingSession::layoutOf(const QString& window, const QString& folder) const
{
    const std::optional<QString> geometry = xdotool({QStringLiteral("getwindowgeometry"), window});
    const std::optional<QString> screen = xdotool({QStringLiteral("getdisplaygeometry")});
    if (!geometry || !screen)
        return std::nullopt;
    const QRegularExpressionMatch at
        = QRegularExpression(QStringLiteral("Position: (\\d+),(\\d+).*Geometry: (\\d+)x(\\d+)"),
            QRegularExpression::DotMatchesEverythingOption)
              .match(*geometry);
    if (!at.hasMatch())
        return std::nullopt;
    const int width = at.captured(3).toInt();
    const int height = at.captured(4).toInt();
    const int screenHeight = screen->trimmed().split(u' ').value(1).toInt();
    const bool toolBars = loadUser(folder + "User.xml", folder).userMenuBarVisible;
    WindowLayout result;
    result.layout = computeMainWindowLayout(height, width, height, screenHeight, toolBars);
    const QRect notebook = elementRect(result.layout, u"ntbNotebook");
    result.notebookSize = notebook.size();
    result.windowOnScreen = QPoint(at.captured(1).toInt(), at.captured(2).toInt());
    result.notebookOnScreen = result.windowOnScreen + notebook.topLeft();
    return result;
}

bool TypingSession::mouse(const QStringList& steps) const
{
    for (const QString& step : steps)
        if (!xdotool(step.split(u' ')))
            return false;
    return true;
}

QString TypingSession::startWithSettings(ProgramCopy& copy, QProcess*& process,
    const std::function<void(TUser&)>& change) const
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
    if (!shownCategory_)
        return;
    TUser user = loadUser(folder + "User.xml", folder);
    user.userColumn1.columnLastSelectedCategory = uint8_t(*shownCategory_);
    ASSERT_EQ(saveUser(user, folder + "User.xml", true), RESULT_LOADSAVEOKAY);
}

void FirstStartedSession::startPlaced()
{
    window = startAndWait(*copy, cv);
    ASSERT_FALSE(window.isEmpty());
    const std::optional<WindowLayout> layout = layoutOf(window, folder);
    ASSERT_TRUE(layout);
    placed = *layout;
}

bool TypingSession::opensItsMainMenu(QProcess* process, const QString& window) const
{
    // The menu's tool button is the first of the big tool bar, 30 pixels in from the window's corner.
    if (!xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("52"),
            QStringLiteral("52"), QStringLiteral("click"), QStringLiteral("1")}))
        return false;
    const QString menu = display->waitForPopup(process->processId(), window);
    return !menu.isEmpty() && xdotool({QStringLiteral("key"), QStringLiteral("Escape")})
        && display->waitForMapped(menu, false);
}

QStringList TypingSession::leftovers(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.tmp")}, QDir::Files);
}

} // namespace e2e
