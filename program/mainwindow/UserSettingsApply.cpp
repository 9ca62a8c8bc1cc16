// Turning the user settings into the state of the main window: place and size, topmost, title, column
// arrows and the shown category; then the layout settings.
#include "mainwindow/CVMainSRC.h"
#include "mainwindow/WindowZoomRules.h"

#include "shell/CategoryBar.h"
#include "shell/InstanceWindow.h"
#include "shell/WindowFrame.h"
#include "pages/PagesAndTabs.h"
#include "library/CongruencySRC.h"
#include "shell/MessageRoutines.h"
#include "shell/CommandSurface.h"
#include "shell/InterfaceLanguage.h"
#include "shell/WindowCommands.h"
#include "shared/ZoomHelper.h"

#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>
#include <algorithm>
#include <limits>

namespace {

// The language the build's texts are written in, kept apart from the language tables on purpose:
// the two must agree.
constexpr const char* BUILD_LANGUAGE_TEXT = "ENGLISH";

QRect primaryScreenRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

QRect desktopRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
}

// One axis of keeping the window reachable: a start beyond the far edge of the desktop, or an end before
// its near edge, moves the window to the monitor's near edge (20 pixels in, unless it fills the screen).
bool keepReachable(int& start, int length, int desktopStart, int desktopEnd, int monitorStart, int zoom)
{
    if (desktopEnd - 40 < start || start + length < desktopStart + 10) {
        start = monitorStart + (zoom == 10000 ? 0 : 20);
        return true;
    }
    return false;
}

} // namespace

void TForm1::placeWindowAt(int left, int top)
{
    // The saved place is the frame's (what x() and y() give), so that the window does not creep by its
    // frame from one start to the next; a move may place the inside instead while the frame is known.
    const QPoint wanted(left, top);
    move(wanted);
    const QPoint offset = frameGeometry().topLeft() - wanted;
    if (!offset.isNull())
        move(wanted - offset);
}

QRect TForm1::getFormMonitor() const
{
    const QPoint centre = frameGeometry().center();
    if (const QScreen* screen = QGuiApplication::screenAt(centre))
        return screen->geometry();
    QRect nearest = primaryScreenRect();
    qint64 best = std::numeric_limits<qint64>::max();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect r = screen->geometry();
        const qint64 dx = std::max({r.left() - centre.x(), 0, centre.x() - r.right()});
        const qint64 dy = std::max({r.top() - centre.y(), 0, centre.y() - r.bottom()});
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = r;
        }
    }
    return nearest;
}

void TForm1::applyUserDataConfiguration()
{
    const QRect screen = primaryScreenRect();
    int left = userData.userFormPositionLeft;
    int top = userData.userFormPositionTop;
    placeWindowAt(left, top);
    resize(windowLengthOfZoom(screen.width(), userData.userZoomWindowHorizontal),
        windowLengthOfZoom(screen.height(), userData.userZoomWindowVertical));

    const QRect monitor = getFormMonitor();
    const QRect desktop = desktopRect();
    if (keepReachable(left, width(), desktop.x(), desktop.x() + desktop.width(), monitor.x(),
            userData.userZoomWindowHorizontal)) {
        userData.userFormPositionLeft = left;
        userDataChanged = true;
    }
    if (keepReachable(top, height(), desktop.y(), desktop.y() + desktop.height(), monitor.y(),
            userData.userZoomWindowVertical)) {
        userData.userFormPositionTop = top;
        userDataChanged = true;
    }
    placeWindowAt(left, top);

    if (userData.userWindowStayOnTop)
        windowCommands_->stayOnTopOn();
    else
        windowCommands_->stayOnTopOff();
    frame_->ShowInTrayOrBar();
    registerUserHotkey(userData.userHotkey);
    applyStartOneInstance(this, userData.userStartOneInstance, instanceListener_);

    int column = userData.userSelectedColumn;
    if (column < 1 || column > 3) {
        userData.userSelectedColumn = 1;
        column = 1;
        categoryBar_->imgArrowUp->hide();
        categoryBar_->imgArrowDown->hide();
    } else {
        categoryBar_->imgArrowUp->setVisible(column != 1);
        categoryBar_->imgArrowDown->setVisible(column != 3);
    }
    const TColumnPosition& position = categoryBar_->columnPosition(column);
    categoryBar_->actualCategory = std::clamp<int>(position.columnLastSelectedCategory, 1, CATEGORIES_PER_COLUMN);
    actualPage = position.columnLastSelectedPage;
}

void TForm1::applyUserDataLayout()
{
    applySkinFolder();
    if (userData.userSearchWindowPosition == TOPLEFT) {
        placeSearchBoxLeft();
    } else {
        userData.userSearchWindowPosition = TOPRIGHT;
        placeSearchBoxRight();
    }
    userDataChanged = true;
    if (!state_->startingUp()) {
        if (userData.userCategoriesAutoHide)
            categoryBar_->makeOnlyNamedCategoriesVisual();
        else
            categoryBar_->makeAllCategoriesVisible();
    }
    if (userData.userMenuBarVisible)
        windowCommands_->imgMenuAufClick();
    else
        windowCommands_->imgMenuZuClick();
    ApplyOnlyFontName();
}

void TForm1::Internationalization()
{
    if (languageApplied_)
        return;
    languageApplied_ = true;
    const QString language = getLanguageNameEnglish();
    if (language != QLatin1String("ENGLISH"))
        showError(QStringLiteral("Wrong language! \r\n\r\nExpected:  %1\r\nFound:  ENGLISH").arg(language));
    if (QLatin1String(BUILD_LANGUAGE_TEXT) != language)
        showError(QStringLiteral("Wrong constants!\r\n\r\nExpected:  %1\r\nFound:  %2")
                      .arg(language, QLatin1String(BUILD_LANGUAGE_TEXT)));
    pages_->imgNewTabDeactivated->setToolTip(
        QStringLiteral("It is not possible to insert a new Page\r\nThe maximum of %1 Pages has been reached.")
            .arg(QStringLiteral("50")));
    // The user's interface language over every command's texts; German shows the German twins of the
    // text tools instead of the English buttons.
    const TInterfaceLanguage chosen = interfaceLanguageFromWord(userData.userInterfaceLanguage);
    applyInterfaceLanguage(*commands_, chosen);
    windowCommands_->surface().showGermanTwins(chosen == TInterfaceLanguage::GERMAN);
}
