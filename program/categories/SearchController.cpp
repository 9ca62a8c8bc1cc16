#include "categories/SearchController.h"

#include "categories/CategoryStore.h"
#include "categories/Search.h"
#include "mainwindow/CVMainSRC.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowState.h"
#include "pages/PagesAndTabs.h"
#include "shared/ZoomHelper.h"
#include "shell/CategoryBar.h"
#include "shell/ColumnFiles.h"
#include "shell/ToolBarRow.h"
#include "shell/Trace.h"

#include <QLineEdit>
#include <QPalette>
#include <QTimer>

namespace {

const QString kStart = QStringLiteral("StartSearchClick");
const QString kFind = QStringLiteral("mnuFindClick");
const QString kQuit = QStringLiteral("JvImageQuitSearchClick");
// F3 and Alt+F while the search box is empty: they go to the box, as F4 does.

// The background of a search box that was just given the focus (red 166, green 202, blue 240).
constexpr unsigned SEARCH_BOX_FOCUSED = 0xF0CAA6;

} // namespace

TSearchController::TSearchController(TForm1& form)
    : QObject(&form)
    , search(new TSearch(form.centralWidget(), *form.pages, *form.state))
    , form_(form)
{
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
    TForm1& f = form_;
    TSearchHooks& h = search->hooks;
    h.testColumnsTimestampAndReloadIfChanged = [&f] { f.columns->testColumnsTimestampAndReloadIfChanged(); };
    h.leaveSpecialModes = [&f] { f.leaveSpecialModes(); };
    h.SaveCategory = [&f] { f.store->SaveCategory(); };
    h.saveCategoryBeforeSwitch = [&f] { return f.store->saveCategoryBeforeSwitch(); };
    h.actualCategory = [&f] { return f.categoryBar->actualCategory; };
    h.setActualCategory = [&f](int category) { f.categoryBar->actualCategory = category; };
    h.shownColumn = [&f] { return f.categoryBar->shownColumn(); };
    h.selectColumn = [&f](int column) { f.categoryBar->selectColumn(column); };
    h.layoutCategoryButtons = [&f] { f.categoryBar->layoutCategoryButtons(); };
    h.LoadCategory = [&f] {
        f.store->LoadCategory();
        f.userDataChanged = true; // the column remembers the category the search showed
    };
    h.categoryFileAndPath = [&f] { return f.store->getCategoryFileAndPath(); };
    h.categoryName = [&f] {
        return f.columns->category(f.categoryBar->shownColumn(), f.categoryBar->actualCategory).categoryName;
    };
    h.toolBarsShown = [&f] { return f.state->toolBarsVisible(); };
    h.windowVisible = [&f] { return f.isVisible(); };
    h.freeformModeOn = [&f] { return f.state->freeformModeOn(); };
    h.enableFindButton = [&f](bool enabled) {
        f.commands->setEnabled(kStart, enabled && !f.state->freeformModeOn());
    };
    h.toolBarSearchPanelRect = [this, &f] {
        QLineEdit* box = edtSearchBoxInBar();
        return QRect(box->mapTo(f.centralWidget(), QPoint(0, 0)), box->size());
    };

    // Others reset a shown hit or ask whether a search runs.
    f.pages->hooks.searchBoxChanged = [this] { resetSearch(); };
    connect(f.categoryBar, &TCategoryBar::switchingCategory, this, &TSearchController::resetSearch);

    connect(f.state, &TMainWindowState::searchStateChanged, this, [this](TSearchState state) {
        if (state != TSearchState::Running && afterSearch_)
            QTimer::singleShot(0, this, [this] {
                if (auto action = std::exchange(afterSearch_, nullptr))
                    action();
            });
    });
}

void TSearchController::registerCommands()
{
    TCommandRegistry& commands = *form_.commands;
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
        [this] { search->mnuSearchShortClick(form_.pages->elements().popupElement()); });
    commands.addStateRule([this, &commands] {
        const bool freeform = form_.state->freeformModeOn();
        commands.setEnabled(kStart, !freeform && !edtSearchBox()->text().isEmpty());
        commands.setEnabled(kFind, !freeform);
        commands.setEnabled(kQuit, form_.state->searchRunning());
    });
}

void TSearchController::placeInToolBar(TToolBarRow& bigToolBar)
{
    QLineEdit* box = edtSearchBoxInBar();
    box->setFixedWidth(160);
    bigToolBar.insertWidget(box, QStringLiteral("tbnFind"));
    box->show();
}

void TSearchController::firstStart()
{
    edtSearchBox()->setText(QStringLiteral("find"));
    search->enableSearchButtons();
}

void TSearchController::resetSearch()
{
    search->searchBoxChange(edtSearchBox()->isHidden());
}

QLineEdit* TSearchController::visibleBox() const
{
    if (!edtSearchBox()->isHidden())
        return edtSearchBox();
    if (!edtSearchBoxInBar()->isHidden() && form_.state->toolBarsVisible())
        return edtSearchBoxInBar();
    return nullptr;
}

void TSearchController::mnuFindClick()
{
    if (form_.state->searchRunning() || !form_.isVisible())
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

void TSearchController::whenIdle(std::function<void()> action)
{
    if (form_.state->searchRunning())
        afterSearch_ = std::move(action);
    else
        action();
}
