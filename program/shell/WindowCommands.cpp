/*
 * Registers the window's general commands and attaches their handlers, then builds the command
 * surface from that registry, so the commands exist before the surface looks them up. A state rule
 * sets the visibility of the menu switches and the stay-on-top check whenever the registry updates
 * states. That happens when the main menu opens and whenever the freeform, maximize, tool-bar or
 * search state changes. Stay on top has two flags: the user's setting, which the command toggles
 * and the host saves, and stayOnTopActive_, which is what is shown now.
 */
#include "shell/WindowCommands.h"

#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowState.h"
#include "mainwindow/MainMenuStateRules.h"
#include "pages/FullPageView.h"
#include "pages/PagesAndTabs.h"
#include "platform/MenuPopup.h"
#include "platform/WindowTopmost.h"
#include "shared/GeneralHelperLibrary.h"
#include "shared/ZoomHelper.h"
#include "shell/CategoryBar.h"
#include "shell/CommandSurface.h"
#include "shell/ToolBarIcons.h"
#include "shell/ToolBarRow.h"
#include "shell/Trace.h"

#include <QMainWindow>
#include <QMenu>
#include <QToolButton>

namespace {

// A plain red 18 x 11 block laid over the frame's menu picture while stay on top is on.
QPixmap stayOnTopMarker()
{
    QPixmap picture(18, 11);
    picture.fill(QColor(0xD0, 0x20, 0x20));
    return picture;
}

// Shown and hidden with the tool bars: the window's own search box takes the place of the bar's.
void showWindowSearchBox(QWidget* client, bool shown)
{
    // Searches only the direct children of the central widget, and skips a name that is missing.
    for (const char* name : {"edtSearchBox", "JvPanelStartSearch"})
        if (QWidget* w = client->findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly))
            w->setVisible(shown);
}

} // namespace

TWindowCommands::TWindowCommands(QMainWindow& window, TWindowCommandsHost& host, TCommandRegistry& commands,
    TMainWindowState& state, TPagesAndTabs& pages, TFullPageView& fullPageView, const TWindowLayout& layout,
    bool& stayOnTop, const QString& dataPath)
    : QObject(&window)
    , imgMenuStayOnTop(new TClickImage(window.centralWidget()))
    , window_(window)
    , host_(host)
    , commands_(commands)
    , state_(state)
    , pages_(pages)
    , fullPageView_(fullPageView)
    , layout_(layout)
    , stayOnTop_(stayOnTop)
    , dataPath_(dataPath)
{
    imgMenuStayOnTop->setObjectName(QStringLiteral("imgMenuStayOnTop"));
    imgMenuStayOnTop->setPixmap(stayOnTopMarker());
    // The marker starts hidden; showStayOnTop shows it.
    imgMenuStayOnTop->hide();
    registerCommands();
    // Built after registerCommands, because the surface reads the commands from the registry.
    surface_ = std::make_unique<TCommandSurface>(window.centralWidget(), commands);
    // The menu's states follow the modes each time it opens.
    connect(surface_->pmnMainMenu, &QMenu::aboutToShow, this, [this] {
        host_.Internationalization();
        commands_.updateStates();
    });
    // The tool buttons show the states at all times, not only when a menu opens or a key acts.
    for (auto signal : {&TMainWindowState::freeformModeChanged, &TMainWindowState::maximizeModeChanged,
             &TMainWindowState::toolBarsVisibleChanged})
        connect(&state, signal, this, [this] { commands_.updateStates(); });
    connect(&state, &TMainWindowState::searchStateChanged, this, [this] { commands_.updateStates(); });
}

TWindowCommands::~TWindowCommands() = default;

void TWindowCommands::registerCommands()
{
    TCommandRegistry& c = commands_;
    c.add({
        {QStringLiteral("mnuStayOnTopClick"), QStringLiteral("Stay On &Top"), QStringLiteral("Alt+T"),
            QStringLiteral("Turn Stay on Top Mode on or off [CTRL + T]"), true, true, true},
        {QStringLiteral("mnuOnlineHelpClick"), QStringLiteral("&Help"), QStringLiteral("F1"),
            QStringLiteral("Open help [F1]")},
        // F2 alone renames: the tool bars are Ctrl's or Alt's.
        {QStringLiteral("imgMenuAufClick"), QStringLiteral("&Show Menu"), QStringLiteral("Ctrl+F2")},
        {QStringLiteral("imgMenuZuClick"), QStringLiteral("H&ide Menu"), QStringLiteral("Ctrl+F2")},
        {QStringLiteral("tbnToolBarsClick")},
        {QStringLiteral("tbnOpenMainMenuMouseDown"), QStringLiteral("Main &menu"), {},
            QStringLiteral("Click to open main menu")},
        {QStringLiteral("imgMinimizeIconClick"), QStringLiteral("&Minimize"), QStringLiteral("F12")},
        {QStringLiteral("ExitNoSaveClick"), QStringLiteral("Exit (N&o! Save)")},
        {QStringLiteral("imgExitIconClick"), QStringLiteral("E&xit"), QStringLiteral("Alt+F4")},
    });
    c.attach(QStringLiteral("mnuStayOnTopClick"), this, [this] { mnuStayOnTopClick(); });
    c.attach(QStringLiteral("mnuOnlineHelpClick"), this, [this] { mnuOnlineHelpClick(); });
    c.attach(QStringLiteral("imgMenuAufClick"), this, [this] { imgMenuAufClick(); });
    c.attach(QStringLiteral("imgMenuZuClick"), this, [this] { imgMenuZuClick(); });
    c.attach(QStringLiteral("tbnToolBarsClick"), this, [this] { toggleToolBars(); });
    c.attach(QStringLiteral("tbnOpenMainMenuMouseDown"), this, [this] { tbnOpenMainMenuMouseDown(); });
    c.attach(QStringLiteral("imgMinimizeIconClick"), this, [this] { host_.minimizeWhenIdle(); });
    c.attach(QStringLiteral("ExitNoSaveClick"), this, [this] { host_.exitNoSaveWhenIdle(); });
    c.attach(QStringLiteral("imgExitIconClick"), this, [this] { host_.exitWhenIdle(); });
    // Starts with the off picture; showStayOnTop swaps it whenever the state changes.
    QAction* stayOnTop = c[QStringLiteral("mnuStayOnTopClick")];
    stayOnTop->setIcon(stayOnTopIcon(false));
    stayOnTop->setIconVisibleInMenu(false); // the menu shows the check mark instead

    c.addStateRule([this, &c] {
        const TMainMenuStates menu = mainMenuStates(state_.freeformModeOn(), false, state_.toolBarsVisible());
        c.setVisible(QStringLiteral("imgMenuAufClick"), menu.turnOnMenuVisible);
        c.setVisible(QStringLiteral("imgMenuZuClick"), menu.turnOffMenuVisible);
        for (const char* name : {"imgMenuAufClick", "imgMenuZuClick", "tbnToolBarsClick"})
            c.setEnabled(QLatin1String(name), menu.menuSwitchEnabled);
        // The check follows stayOnTopActive_, the shown state, and not the user's setting.
        c.setChecked(QStringLiteral("mnuStayOnTopClick"), stayOnTopActive_);
    });
    // Their keys (Ctrl+T, Alt+T, Ctrl+F2, Alt+F2) are rows of the window's key table.
}

// ---- stay on top

void TWindowCommands::stayOnTopOn()
{
    showStayOnTop(true);
}

void TWindowCommands::stayOnTopOff()
{
    showStayOnTop(false);
}

void TWindowCommands::showStayOnTop(bool on)
{
    // The window is not created for nothing before it is shown.
    if (on || window_.windowHandle())
        platform::setTopmost(&window_, on);
    imgMenuStayOnTop->setVisible(on);
    // Raised so that the marker stays above the frame's other pictures.
    imgMenuStayOnTop->raise();
    // Read by the menu's state rule for the check mark, and by stayOnTopActive().
    stayOnTopActive_ = on;
    QAction* action = commands_[QStringLiteral("mnuStayOnTopClick")];
    action->setChecked(on);
    action->setIcon(stayOnTopIcon(on));
}

void TWindowCommands::mnuStayOnTopClick()
{
    // The setting flips first and then decides the branch, so the shown state follows it; for
    // example, false becomes true and stayOnTopOn runs.
    stayOnTop_ = !stayOnTop_;
    traceMessage(stayOnTop_ ? QStringLiteral("Stay On Top = Checked ") : QStringLiteral("Stay On Top = UnChecked "));
    if (stayOnTop_)
        stayOnTopOn();
    else
        stayOnTopOff();
    // The toggled setting is part of the user data, so the host is told it needs saving.
    host_.userDataChanged();
}

// ---- tool bars

void TWindowCommands::showToolBars(bool shown)
{
    // The two switch pictures exclude each other: while the bars are shown only imgMenuZu is
    // visible.
    surface_->imgMenuAuf->setVisible(!shown);
    surface_->imgMenuZu->setVisible(shown);
    surface_->tbrBigToolBar->setVisible(shown);
    surface_->tbrSmallToolBar->setVisible(shown);
    state_.setToolBarsVisible(shown);
    // The start-search picture needs nothing here: it follows the text of the two boxes, which mirror each other.
    showWindowSearchBox(window_.centralWidget(), !shown);
}

void TWindowCommands::relayoutAfterToolBars()
{
    host_.relayout();
    // During the start's own layout, the page designs are left to the start.
    if (!host_.applyingLayoutAtStart())
        pages_.elements().makeAllPagesDesign();
    host_.userDataChanged();
}

void TWindowCommands::imgMenuZuClick()
{
    showToolBars(false);
    // The full-page view is ended after the bars hide and before the relayout.
    if (fullPageView_.maximizeModeOn())
        fullPageView_.TurnMaximizeModeOff();
    relayoutAfterToolBars();
}

void TWindowCommands::imgMenuAufClick()
{
    showToolBars(true);
    // Runs after the bars are shown and before the relayout, so the row measures its items with
    // the bars visible.
    hideButtonsForNarrowBar();
    relayoutAfterToolBars();
}

void TWindowCommands::toggleToolBars()
{
    // Chooses by the recorded state, not by the visibility of the widgets.
    if (state_.toolBarsVisible())
        imgMenuZuClick();
    else
        imgMenuAufClick();
}

void TWindowCommands::hideButtonsForNarrowBar()
{
    host_.computeZoom();
    // The width the layout gives the big bar; buttons are hidden until the right edge of tbnFind
    // fits within it.
    const int barWidth = elementRectExtra(layout_.metrics, u"tbrBigToolBar").width();
    TToolBarRow* big = surface_->tbrBigToolBar;
    const auto findRight = [big] {
        const QWidget* find = big->item(QStringLiteral("tbnFind"));
        return find->x() + find->width();
    };
    const char* const groups[2][7] = {
        {"tbnAboutCV", "tbnHelp", "tbnSelectAll", "tbnCopy", "tbnCut", "tbnLeftIndent", "tbnCenter"},
        {"tbnBackup", "tbnPrintPreview", "tbnStrikeoutEnglish", "tbnStrikeoutGerman", "tbnInsertDate", "tbnBullets",
            "tbnPaste"},
    };
    // Drops at most two groups of seven buttons. Before each group the row is placed again and
    // measured, and the loop stops as soon as tbnFind ends within the bar. For example, a
    // 600-pixel bar with tbnFind ending at 640 hides the first group, then measures again.
    for (const auto& group : groups) {
        big->placeItems();
        if (barWidth >= findRight())
            return;
        for (const char* name : group) {
            const QString button = QString::fromLatin1(name);
            // A name not found in the big bar is hidden in the small bar, where an unknown name
            // changes nothing.
            if (big->item(button))
                big->setItemHidden(button, true);
            else
                surface_->tbrSmallToolBar->setItemHidden(button, true);
        }
    }
}

void TWindowCommands::tbnOpenMainMenuMouseDown()
{
    QWidget* button = surface_->toolBarItem(QStringLiteral("tbnOpenMainMenu"));
    // Disables the button and repaints at once before the popup, then enables it again after
    // popupMenu returns.
    button->setEnabled(false);
    surface_->tbrBigToolBar->repaint();
    // The menu opens 30 pixels right of and 74 pixels below the window's top-left corner.
    platform::popupMenu(surface_->pmnMainMenu, window_.pos() + QPoint(30, 74));
    button->setEnabled(true);
    surface_->tbrBigToolBar->repaint();
}

void TWindowCommands::mnuOnlineHelpClick()
{
    QWidget* button = surface_->toolBarItem(QStringLiteral("tbnHelp"));
    // Greys out the help button the same way while the manual is being opened.
    button->setEnabled(false);
    surface_->tbrBigToolBar->repaint();
    openManual(dataPath_, QStringLiteral("Main"));
    button->setEnabled(true);
    surface_->tbrBigToolBar->repaint();
}
