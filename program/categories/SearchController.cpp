/*
 * Serves TSearch as its host by forwarding to the category bar, the column files and the category
 * store, and connects the search to the window. It registers the four find commands and keeps
 * their enabled states in line with freeform mode, the box text and a running search. It resets
 * the search when the pages or the category change. whenIdle defers an action while a search runs,
 * and the state-change handler runs it once on a later event-loop turn. framePacing_ lets events
 * run during the search and is ended whenever the state leaves Running.
 */
#include "categories/SearchController.h"

#include "categories/CategoryStore.h"
#include "categories/Search.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowState.h"
#include "pages/PagesAndTabs.h"
#include "shared/ZoomHelper.h"
#include "shell/CategoryBar.h"
#include "shell/ColumnFiles.h"
#include "shell/ToolBarRow.h"
#include "shell/Trace.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPalette>
#include <QTimer>

namespace {

// Command names that serve as registry keys for adding, attaching and enabling.
const QString kStart = QStringLiteral("StartSearchClick");
const QString kFind = QStringLiteral("mnuFindClick");
const QString kQuit = QStringLiteral("JvImageQuitSearchClick");
// F3 and Alt+F while the search box is empty: they go to the box, as F4 does.

// The background of a search box that was just given the focus (red 166, green 202, blue 240).
constexpr unsigned SEARCH_BOX_FOCUSED = 0xF0CAA6;

} // namespace

TSearchController::TSearchController(QMainWindow& window, TCommandRegistry& commands, TMainWindowState& state,
    TPagesAndTabs& pages, TCategoryBar& categoryBar, TColumnFiles& columns, TCategoryStore& store,
    bool& userDataChanged)
    : QObject(&window)
    , search(new TSearch(*this, window.centralWidget(), pages, state))
    , window_(window)
    , commands_(commands)
    , state_(state)
    , pages_(pages)
    , categoryBar_(categoryBar)
    , columns_(columns)
    , store_(store)
    , userDataChanged_(userDataChanged)
    , framePacing_(window)
{
    // Signals are connected before the commands are registered.
    wire();
    registerCommands();
}

TSearchController::~TSearchController() = default;

QLineEdit* TSearchController::edtSearchBox() const
{
    return search->panel().edtSearchBox;
}

QLineEdit* TSearchController::edtSearchBoxInBar() const
{
    return search->panel().edtSearchBoxInBar;
}

void TSearchController::wire()
{
    // The start command is enabled only while the box holds text and freeform mode is off.
    connect(search, &TSearch::findEnabledChanged, this,
        [this](bool enabled) { commands_.setEnabled(kStart, enabled && !state_.freeformModeOn()); });

    // Others reset a shown hit or ask whether a search runs.
    connect(&pages_, &TPagesAndTabs::searchBoxChanged, this, &TSearchController::resetSearch);
    connect(&categoryBar_, &TCategoryBar::switchingCategory, this, &TSearchController::resetSearch);

    connect(&state_, &TMainWindowState::searchStateChanged, this, [this](TSearchState state) {
        if (state != TSearchState::Running)
            framePacing_.end(); // the page the search stops on is painted
        // The action is deferred with a zero-delay timer, and std::exchange clears afterSearch_
        // before calling it, so each action runs only once.
        if (state != TSearchState::Running && afterSearch_)
            QTimer::singleShot(0, this, [this] {
                if (auto action = std::exchange(afterSearch_, nullptr))
                    action();
            });
    });
}

void TSearchController::testColumnsTimestampAndReloadIfChanged()
{
    columns_.testColumnsTimestampAndReloadIfChanged();
}

void TSearchController::SaveCategory()
{
    store_.SaveCategory();
}

bool TSearchController::saveCategoryBeforeSwitch()
{
    return store_.saveCategoryBeforeSwitch();
}

int TSearchController::actualCategory() const
{
    return categoryBar_.actualCategory;
}

void TSearchController::setActualCategory(int category)
{
    categoryBar_.actualCategory = category;
}

int TSearchController::shownColumn() const
{
    return categoryBar_.shownColumn();
}

void TSearchController::selectColumn(int column)
{
    categoryBar_.selectColumn(column);
}

void TSearchController::layoutCategoryButtons()
{
    categoryBar_.layoutCategoryButtons();
}

void TSearchController::LoadCategory()
{
    store_.LoadCategory();
    // Reloading marks the user data as changed.
    userDataChanged_ = true; // the column remembers the category the search showed
}

QString TSearchController::categoryFileAndPath() const
{
    return store_.getCategoryFileAndPath();
}

QString TSearchController::categoryFileAndPath(int column, int category) const
{
    // Column and category are turned into the linear number 1..60, whose file name is joined to
    // the store's data path.
    return store_.dataPath + getCategoryFilenameFromIndex1to60(linearCategoryNumber(column, category));
}

QString TSearchController::categoryName() const
{
    return columns_.category(shownColumn(), actualCategory()).categoryName;
}

void TSearchController::processEvents()
{
    framePacing_.processEvents();
}

void TSearchController::beep()
{
    QApplication::beep();
}

QRect TSearchController::toolBarSearchPanelRect() const
{
    QLineEdit* box = edtSearchBoxInBar();
    // Maps the box's top-left corner into central-widget coordinates, the form that TSearch's
    // progress bar belongs to.
    return QRect(box->mapTo(window_.centralWidget(), QPoint(0, 0)), box->size());
}

void TSearchController::registerCommands()
{
    TCommandRegistry& commands = commands_;
    commands.add({
        {kStart, QStringLiteral("Find &Next"), QStringLiteral("F3"),
            QStringLiteral("Search for the word in the box [F3] or continue search [F4]"), false},
        {kFind, QStringLiteral("&Find"), QStringLiteral("F4")},
        {kQuit},
        {QStringLiteral("mnuSearchShortClick"), QStringLiteral("&Find")},
    });
    commands.attach(kStart, this, [this] { search->StartSearchClick(); });
    commands.attach(kFind, this, [this] { mnuFindClick(); });
    commands.attach(kQuit, this, [this] { search->JvImageQuitSearchClick(); });
    commands.attach(QStringLiteral("mnuSearchShortClick"), this,
        [this] { search->mnuSearchShortClick(pages_.elements().popupElement()); });
    // The rule runs again on each state check: start needs text and no freeform mode, find needs
    // no freeform mode, and quit is enabled only while a search runs.
    commands.addStateRule([this, &commands] {
        const bool freeform = state_.freeformModeOn();
        commands.setEnabled(kStart, !freeform && !edtSearchBox()->text().isEmpty());
        commands.setEnabled(kFind, !freeform);
        commands.setEnabled(kQuit, state_.searchRunning());
    });
}

void TSearchController::placeInToolBar(TToolBarRow& bigToolBar)
{
    QLineEdit* box = edtSearchBoxInBar();
    // Fixed at 160 pixels wide before it goes into the tool bar.
    box->setFixedWidth(160);
    bigToolBar.insertWidget(box, QStringLiteral("tbnFind"));
    box->show();
}

void TSearchController::firstStart()
{
    // Setting the text runs searchBoxChange, and enableSearchButtons then also shows the start
    // panel.
    edtSearchBox()->setText(QStringLiteral("find"));
    search->enableSearchButtons();
}

void TSearchController::resetSearch()
{
    // Passes whether the form's box is hidden as inBar, so the box the user sees counts as the
    // edited one; its colors are reset and the state goes back to Idle.
    search->searchBoxChange(edtSearchBox()->isHidden());
}

// The form's box is preferred; the tool bar box is used only while the tool bars are visible, and
// nullptr makes mnuFindClick do nothing.
QLineEdit* TSearchController::visibleBox() const
{
    if (!edtSearchBox()->isHidden())
        return edtSearchBox();
    if (!edtSearchBoxInBar()->isHidden() && state_.toolBarsVisible())
        return edtSearchBoxInBar();
    return nullptr;
}

void TSearchController::mnuFindClick()
{
    // Ignored while a search runs or the window is hidden.
    if (state_.searchRunning() || !window_.isVisible())
        return;
    try {
        QLineEdit* box = visibleBox();
        if (!box)
            return;
        box->setFocus();
        box->selectAll();
        search->panel().setBoxesColor(SEARCH_BOX_FOCUSED);
    } catch (...) {
        traceMessage(QStringLiteral("Exception"));
    }
}

// Only one action is held: a second call during a search replaces the first. When no search runs,
// the action runs at once.
void TSearchController::whenIdle(std::function<void()> action)
{
    if (state_.searchRunning())
        afterSearch_ = std::move(action);
    else
        action();
}
