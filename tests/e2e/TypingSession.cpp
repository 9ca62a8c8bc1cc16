/*
 * Helpers for end-to-end tests that drive the real program with xdotool on a private X display.
 * startAndWait starts a program copy and waits for its main window, and startWithSettings and
 * FirstStartedSession::SetUp build on it: a first start writes the data files, the program closes,
 * then User.xml is edited while nothing runs. windowLayoutOf reads the window's geometry through
 * xdotool and recomputes the program's own layout for that size, so element rectangles turn into
 * screen points. appointmentPanelIn mixes the stored reminder settings with screenshots of the
 * window.
 */
#include "TypingSession.h"

#include "appointments/AppointmentGridRules.h"
#include "shared/CoordinatesLibrary.h"
#include "shared/LoadSaveReminder.h"
#include "shared/LoadSaveUser.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace e2e {

// Runs against this session's display; mouse and the other callers treat an empty optional as a
// failed run.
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

// Each stage returns at its first failure with whatever it has found so far, so later fields stay
// empty.
RecoverPressed pressRecover(const XDisplay& display, qint64 pid, const QString& mainWindow)
{
    RecoverPressed pressed;
    if (!display.focusAndType(mainWindow, {QStringLiteral("F10")}))
        return pressed;
    pressed.config = display.waitForWindow(pid, QStringLiteral("Corvellum configuration"));
    if (pressed.config.isEmpty() || !display.waitForMapped(pressed.config, true))
        return pressed;
    // Coordinates are relative to the configuration window; both the move and the click must
    // succeed.
    const auto click = [&](QPoint at) {
        return runTool(QStringLiteral("xdotool"),
                   {QStringLiteral("mousemove"), QStringLiteral("--window"), pressed.config, QString::number(at.x()),
                       QString::number(at.y())},
                   display.name())
            && runTool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")}, display.name());
    };
    // The Backup page, then Recover.
    if (!click({15 + 65, 70 + 2 * 30 + 12}) || !click({171 + 232 + 101, 41 + 3 + 344 + 29}))
        return pressed;
    // The question is kept only once it is actually mapped.
    const QString question = display.waitForWindow(pid, QStringLiteral("Confirm"));
    if (!question.isEmpty() && display.waitForMapped(question, true))
        pressed.question = question;
    return pressed;
}

std::optional<WindowLayout> windowLayoutOf(const XDisplay& display, const QString& window, const QString& folder)
{
    const std::optional<QString> geometry
        = runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), window}, display.name());
    const std::optional<QString> screen
        = runTool(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")}, display.name());
    if (!geometry || !screen)
        return std::nullopt;
    // getwindowgeometry prints Position and Geometry on separate lines, hence
    // DotMatchesEverythingOption.
    const QRegularExpressionMatch at
        = QRegularExpression(QStringLiteral("Position: (\\d+),(\\d+).*Geometry: (\\d+)x(\\d+)"),
            QRegularExpression::DotMatchesEverythingOption)
              .match(*geometry);
    if (!at.hasMatch())
        return std::nullopt;
    const int width = at.captured(3).toInt();
    const int height = at.captured(4).toInt();
    // getdisplaygeometry prints "width height"; value(1) takes the height, and gives 0 when the
    // output is malformed.
    const int screenHeight = screen->trimmed().split(u' ').value(1).toInt();
    const bool toolBars = loadUser(folder + "User.xml", folder).userMenuBarVisible;
    WindowLayout result;
    // The layout is computed from the window's size, so its rectangles are window-relative; adding
    // windowOnScreen turns them into screen coordinates.
    result.layout = computeMainWindowLayout(height, width, height, screenHeight, toolBars);
    const QRect notebook = elementRect(result.layout, u"ntbNotebook");
    result.notebookSize = notebook.size();
    result.windowOnScreen = QPoint(at.captured(1).toInt(), at.captured(2).toInt());
    result.notebookOnScreen = result.windowOnScreen + notebook.topLeft();
    return result;
}

// Buttons stack downwards: with top 100, height 20, gap 4 and n = 3, y = 100 + 2 * 24 + 10 = 158
// relative to the window.
QPoint categoryButtonCentre(const WindowLayout& placed, int n, bool selected)
{
    const TLayoutMetrics& layout = placed.layout;
    const int left = selected ? layout.selectedCategoryButtonLeft : layout.categoryButtonLeft;
    return placed.windowOnScreen
        + QPoint(left + layout.categoryButtonWidth / 2,
            layout.categoryButtonTop + (n - 1) * (layout.categoryButtonHeight + layout.categoryButtonGap)
                + layout.categoryButtonHeight / 2);
}

std::optional<WindowLayout> TypingSession::layoutOf(const QString& window, const QString& folder) const
{
    return windowLayoutOf(*display, window, folder);
}

// Each step is split on single spaces into arguments, so no argument may contain a space; the
// first failing step stops the rest.
bool TypingSession::mouse(const QStringList& steps) const
{
    for (const QString& step : steps)
        if (!xdotool(step.split(u' ')))
            return false;
    return true;
}

// The first start makes sure User.xml exists; it is loaded, changed and saved only after that
// start closed with code 0.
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

// After this, the data files exist and the program is not running, so each test starts it itself.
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
    // Without a chosen category, User.xml stays as the first start wrote it.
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

// Both variables are set only for this scope, so the started process inherits them while later
// starts do not.
QString FirstStartedSession::startInAnotherLogin(const QString& login, const QString& boxesFile,
    QProcess*& process) const
{
    const QString session = copy->newLogin(login);
    if (session.isEmpty())
        return QString();
    const ScopedEnvironment record("CV_MESSAGE_RECORD", boxesFile);
    const ScopedEnvironment answers("CV_MESSAGE_ANSWERS", QStringLiteral("OK"));
    process = copy->start({}, session);
    return copy->waitForStartedWindow(process, kMainWindowTitle);
}

// sizeNow reads the layout afresh on each call, so the wait below sees the window's current size.
bool TypingSession::sizeWindowByItsCorner(const QString& window, const QString& folder, QSize size) const
{
    const auto sizeNow = [&]() -> std::optional<QSize> {
        const std::optional<WindowLayout> placed = layoutOf(window, folder);
        if (!placed)
            return std::nullopt;
        return QSize(placed->layout.layoutClientWidth, placed->layout.layoutClientHeight);
    };
    const std::optional<WindowLayout> placed = layoutOf(window, folder);
    const std::optional<QSize> now = sizeNow();
    if (!placed || !now)
        return false;
    // The drag starts 5 pixels inside the bottom-right corner, where the frame can be grabbed.
    const QPoint corner = placed->windowOnScreen + QPoint(now->width() - 5, now->height() - 5);
    const QPoint delta(size.width() - now->width(), size.height() - now->height());
    QStringList drag{moveTo(corner), QStringLiteral("mousedown 1")};
    // Five equal moves: from 800x600 to 900x650 the pointer goes 20 and 10 pixels further each
    // step.
    for (int step = 1; step <= 5; ++step)
        drag << moveTo(corner + delta * step / 5);
    drag << QStringLiteral("mouseup 1") << QStringLiteral("mousemove 0 0");
    // Success needs an exact size match, not merely some change.
    return mouse(drag) && e2e::waitUntil([&] { return sizeNow() == size; });
}

int TypingSession::appointmentPanelLeft(const QImage& image, const QRect& around, int y)
{
    // A header pixel is darkish and clearly bluer than it is red; three such pixels in a row are
    // required.
    const auto header = [](QRgb p) { return qGray(p) < 160 && qBlue(p) > qRed(p) + 30; };
    // The scan stays inside around and the image; a negative left is clamped to 0.
    for (int x = std::max(around.left(), 0); x + 2 < std::min(around.right(), image.width()); ++x)
        if (header(image.pixel(x, y)) && header(image.pixel(x + 1, y)) && header(image.pixel(x + 2, y)))
            return x;
    return -1;
}

QRect TypingSession::appointmentPanelIn(const QString& window, const QString& folder) const
{
    const std::optional<WindowLayout> placed = layoutOf(window, folder);
    const TReminderConfig stored = loadReminderConfigFile(folder + QStringLiteral("ReminderConfig.xml"));
    if (!placed || stored.reminderConfigInternalLoadSaveState != RESULT_LOADSAVEOKAY)
        return {};
    const QRect notebook = elementRect(placed->layout, u"ntbNotebook");
    // A stored place other than the first start's is computed from the settings alone, with no
    // screenshot.
    if (!isFirstStartReminderPlace(stored.reminderConfigMainReminderPosition))
        return boundsToRect(getReminderBounds(stored.reminderConfigMainReminderPosition, notebook));
    // As wide as a row at the program's fonts: the screen tells. Raised first, so no other window hides it.
    const QRect place = elementRectExtra(placed->layout, u"pnlReminderInit");
    // The row 32 pixels below the place's top is where the header's colour is sampled.
    const int y = place.top() + 32;
    QTemporaryDir shots;
    const QString file = shots.filePath(QStringLiteral("panel.png"));
    int left = -1;
    int last = -1;
    // Two readings in a row must agree before the result counts as settled, so a panel still
    // drawing gives no answer.
    const bool settled = e2e::waitUntil([&] {
        // The previous reading is kept before the reset, so a failed screenshot breaks the
        // agreement.
        last = left;
        left = -1;
        if (xdotool({QStringLiteral("windowraise"), window}) && display->screenshot(window, file))
            left = appointmentPanelLeft(QImage(file).convertToFormat(QImage::Format_RGB32), notebook, y);
        return left >= 0 && left == last;
    });
    // The right and bottom edges come from the layout; only the left edge comes from the screen.
    return settled ? QRect(QPoint(left, place.top()), place.bottomRight()) : QRect();
}

bool TypingSession::opensItsMainMenu(QProcess* process, const QString& window) const
{
    // The menu's tool button is the first of the big tool bar, 30 pixels in from the window's corner.
    if (!xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("52"),
            QStringLiteral("52"), QStringLiteral("click"), QStringLiteral("1")}))
        return false;
    // The popup must appear and then unmap after Escape; both together show that the program
    // handled the queued input.
    const QString menu = display->waitForPopup(process->processId(), window);
    return !menu.isEmpty() && xdotool({QStringLiteral("key"), QStringLiteral("Escape")})
        && display->waitForMapped(menu, false);
}

// Returns only file names, not full paths, of the *.tmp files in folder.
QStringList TypingSession::leftovers(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.tmp")}, QDir::Files);
}

} // namespace e2e
