/*
 * StartSearchClick drives the search: from Idle it first runs initNewSearch, which saves and
 * remembers the start category and tab, and from Found it only continues behind the current hit.
 * continueSearch repeats performSearchInFields while the shared state is Running. Each step tests
 * the current element, then moves to the next element or the next tab. Once every page of the
 * category is counted as visited, findAndSelectNextCategory walks the category positions and loads
 * only those that the prescan reports may hold the text. The state lives in TMainWindowState, so
 * the stop button can set Idle between processEvents calls and end both loops. The two search
 * boxes mirror each other, and any edit resets the search to Idle.
 */
#include "categories/Search.h"

#include "pages/PagesAndTabs.h"
#include "platform/RichEdit.h"
#include "platform/TabStrip.h"
#include "shell/ColumnFiles.h"
#include "shell/MessageRoutines.h"
#include "shell/Trace.h"

#include <algorithm>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>

// The filter on both boxes supplies click, focus-out and key handling; each box's textChanged
// tells searchBoxChange which box was edited.
TSearch::TSearch(TSearchHost& host, QWidget* form, TPagesAndTabs& pages, TMainWindowState& state)
    : QObject(form)
    , host_(host)
    , pages_(pages)
    , state_(state)
    , form_(form)
    , panel_(new TSearchPanel(form))
{
    for (QLineEdit* box : {panel_->edtSearchBox, panel_->edtSearchBoxInBar})
        box->installEventFilter(this);
    connect(panel_->edtSearchBox, &QLineEdit::textChanged, this, [this] { searchBoxChange(false); });
    connect(panel_->edtSearchBoxInBar, &QLineEdit::textChanged, this, [this] { searchBoxChange(true); });
    connect(panel_->JvImageStartSearch, &QToolButton::clicked, this, [this] { StartSearchClick(); });
    connect(panel_->JvImageQuitSearch, &QToolButton::clicked, this, [this] { JvImageQuitSearchClick(); });
}

TSearch::~TSearch() = default;

TSearchState TSearch::searchState() const
{
    return state_.searchState();
}

void TSearch::setSearchState(TSearchState state)
{
    state_.setSearchState(state);
}

QString TSearch::searchText() const
{
    return panel_->edtSearchBox->text();
}

QWidget* TSearch::firstElementOfShownPage()
{
    const int page = pages_.shownPage();
    // Returns null when no page is shown, and the next performSearchInFields then ends the search
    // as Idle.
    return page >= 1 ? pages_.elements().getFirstElementOfPage(page) : nullptr;
}

// Only text fields and line edits carry a selection; moving a line edit's cursor to 0 also drops
// its selection, so selectSearchWord starts from the beginning.
void TSearch::resetSelection(QWidget* element)
{
    if (auto* rich = qobject_cast<TTextFieldControl*>(element))
        rich->setSelection(0, 0);
    else if (auto* line = qobject_cast<QLineEdit*>(element))
        line->setCursorPosition(0);
}

void TSearch::markFound()
{
    setSearchState(TSearchState::Found);
    panel_->setBoxesFontColor(SEARCH_FONT_FOUND);
}

// Column files are checked first on every click; while Running a click does nothing further.
void TSearch::StartSearchClick()
{
    host_.testColumnsTimestampAndReloadIfChanged();
    if (searchState() == TSearchState::Idle) {
        initNewSearch();
        continueSearch();
    } else if (searchState() == TSearchState::Found) {
        continueSearch();
    }
}

void TSearch::initNewSearch()
{
    try {
        state_.leaveSpecialModes();
        host_.SaveCategory();
        // A single blank replaces an empty box, so searchText is never empty during a search.
        if (searchText().isEmpty())
            panel_->edtSearchBox->setText(QStringLiteral(" "));
        panel_->edtSearchBoxInBar->setText(searchText());
        stopSearch = false;
        searchElement = firstElementOfShownPage();
        resetSelection(searchElement);
        searchPagesVisited = 0;
        searchColumnSwitches = 0;
        searchStartCategory = host_.actualCategory();
        searchStartTab = pages_.selectedTab();
        panel_->ggpProgressBar->setValue(0);
        progressStep = 0;
        panel_->ggpProgressBar->repaint();
        // A new search starts at the beginning of every field.
        TElementModel& elements = pages_.elements();
        // Tabs are capped at MAX_PAGES; tabToPage holds a 0-based page, so a tab mapped to page 4
        // clears the fields of page number 5.
        for (int tab = 0; tab < pages_.numberOfPages() && tab < MAX_PAGES; ++tab)
            for (TTextFieldControl* rich : elements.textFieldsOfPage(pages_.tabToPage[size_t(tab)] + 1))
                rich->setSelection(0, 0);
    } catch (...) {
        const QString text = guardedExceptionText(QStringLiteral("initNewSearch"));
        showError(text);
    }
}

// With tool bars, the bar covers the tool bar's box and the quit panel sits 2 pixels to its right
// (right()+1 is the first pixel beside the bar). Without them, the bar replaces the form's box and
// shows the search text as its left-aligned format.
void TSearch::placeProgress(bool toolBars)
{
    QProgressBar* bar = panel_->ggpProgressBar;
    if (toolBars) {
        bar->setGeometry(host_.toolBarSearchPanelRect());
        bar->setTextVisible(false);
        panel_->JvPanelQuitSearch->move(bar->geometry().right() + 1 + 2, bar->y());
    } else {
        panel_->edtSearchBox->hide();
        bar->setGeometry(panel_->edtSearchBox->geometry());
        bar->setFormat(searchText());
        bar->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        bar->setTextVisible(true);
    }
}

void TSearch::continueSearch()
{
    const bool toolBars = state_.toolBarsVisible();
    placeProgress(toolBars);
    panel_->ggpProgressBar->show();
    panel_->JvPanelQuitSearch->show();
    panel_->JvPanelQuitSearch->raise();
    panel_->ggpProgressBar->raise();
    setSearchState(TSearchState::Running);
    // The prescan is started before the loop, so it can look at the files of the categories still
    // to come while the shown one is searched.
    prescanCategoriesAhead();
    {
        // Most pages the search shows are never painted: their fields are read only where it finds.
        const platform::RichEdit::ReadWhenSeen readWhenSeen;
        while (searchState() == TSearchState::Running)
            performSearchInFields();
    }
    panel_->ggpProgressBar->hide();
    panel_->JvPanelQuitSearch->hide();
    // The form's box is shown again only when placeProgress hid it.
    if (!toolBars)
        panel_->edtSearchBox->show();
}

// On a hit the element is kept, and selectSearchWord later starts behind its selection. On a miss
// the next element is searched from its start. When searchPagesVisited reaches the page count,
// every page has been turned past, so the walk moves to the next category.
void TSearch::performSearchInFields()
{
    if (!searchElement) {
        setSearchState(TSearchState::Idle);
        return;
    }
    if (searchWordInElement(searchElement)) {
        setSearchState(TSearchState::Found);
    } else {
        setSearchState(TSearchState::Running);
        searchElement = getNextFindFieldForSearch(searchElement);
        if (searchElement) {
            resetSelection(searchElement);
            traceSearchStep(QStringLiteral("Nächstes Feld=") + searchElement->objectName() + QStringLiteral(" Seite=")
                + QString::number(pages_.shownPage()) + QStringLiteral(" FindPageCounter=")
                + QString::number(searchPagesVisited) + QStringLiteral(" Kategorie=") + host_.categoryName());
        }
    }
    // With 3 pages, the third turn of the page makes searchPagesVisited 3 and moves on to the next
    // category.
    if (searchPagesVisited >= pages_.numberOfPages()) {
        searchPagesVisited = 0;
        findAndSelectNextCategory();
        newPageEntered = true;
    }
    // Only while still running: a search that just ended without a hit stays ended.
    if (newPageEntered && searchState() == TSearchState::Running) {
        const int tab = pages_.selectedTab();
        // A newly entered page whose tab caption contains the text counts as a hit before any of
        // its fields.
        if (tab >= 0 && containsIgnoringCase(pages_.AdvTabSet->tabCaption(tab), searchText()))
            markFound();
    }
    newPageEntered = false;
}

// A text field leads to the element after it, and a title leads to the first field element of its
// page; any other element leads to its text field, which is created when missing. The caller
// treats nullptr as the end of the page.
QWidget* TSearch::getNextElementOnPage(QWidget* element)
{
    TElementModel& elements = pages_.elements();
    if (!element)
        return nullptr;
    if (TElementModel::isTextField(element))
        return elements.getNextElementAfterTextField(element);
    if (elements.getTypeOfCorvellumElement(element) == ELEMENT_TITLE)
        return elements.getFirstFieldElementOfPage(elements.getPageNumberOfCorvellumElement(element));
    return elements.getTextFieldByDescriptionOrTitleIfMissingCreate(element);
}

// Drops as many leading characters as "Exception in op: " has and puts "TabIndex Exception in op:
// " in their place; for op "x", "Exception in x: bad" becomes "TabIndex Exception in x: bad".
void TSearch::showTabException(const QString& operation)
{
    const QString standard = guardedExceptionText(operation);
    const QString text = QStringLiteral("TabIndex Exception in ") + operation + QStringLiteral(": ")
        + standard.mid(QStringLiteral("Exception in %1: ").arg(operation).size());
    showError(text);
}

QWidget* TSearch::getNextFindFieldForSearch(QWidget* element)
{
    QWidget* next = getNextElementOnPage(element);
    // Pending events run after every element, so the stop button can set stopSearch; a stop
    // returns whatever was found, and null then ends the search.
    host_.processEvents();
    if (stopSearch || next)
        return next;
    int tab = 0;
    try {
        const int shown = pages_.selectedTab();
        // The walk wraps after the last tab: with 4 pages, tab 2 leads to 3 and tab 3 leads to 0;
        // a selectedTab of -1 also leads to 0.
        tab = shown > pages_.numberOfPages() - 2 ? 0 : shown + 1;
        pages_.selectTab(tab);
    } catch (...) {
        showTabException(QStringLiteral("getNextFindFieldForSearch"));
    }
    // The clamp keeps the tabToPage index in range even when the tab is out of bounds or the tab
    // selection threw.
    next = pages_.elements().getFirstElementOfPage(pages_.tabToPage[size_t(std::clamp(tab, 0, MAX_PAGES - 1))] + 1);
    // Each page change is counted and marked, so performSearchInFields can move to the next
    // category and test the new tab's caption.
    ++searchPagesVisited;
    newPageEntered = true;
    return next;
}

bool TSearch::searchWordInElement(QWidget* element)
{
    // Hidden elements are skipped without searching them.
    if (!TElementModel::isElementVisible(element) || !selectSearchWord(element, searchText()))
        return false;
    markFound();
    return true;
}

bool TSearch::selectSearchWord(QWidget* element, const QString& text)
{
    int found = -1;
    if (auto* rich = qobject_cast<TTextFieldControl*>(element)) {
        // The search starts behind the current selection: a selection at 10 with length 4 starts
        // the search at 14, so each continue finds the next occurrence; with no selection it
        // starts at 0.
        const int start = rich->selLength() > 0 ? rich->selStart() + rich->selLength() : 0;
        found = rich->findText(text, start);
        if (found < 0)
            return false;
        rich->setFocus();
        rich->setSelection(found, int(text.size()));
        rich->ensureCursorVisible();
        return true;
    }
    auto* line = qobject_cast<QLineEdit*>(element);
    if (!line)
        return false;
    // The same rule applied to a line edit, using the length of the selected text.
    const int start = line->hasSelectedText() ? line->selectionStart() + int(line->selectedText().size()) : 0;
    found = findInEditLine(line->text(), text, start);
    if (found < 0)
        return false;
    line->setFocus();
    line->setSelection(found, int(text.size()));
    return true;
}

void TSearch::showTab(int tab)
{
    pages_.selectTab(tab);
    searchElement = firstElementOfShownPage();
    resetSelection(searchElement);
}

// The buttons are laid out and the category loaded before the tab is shown, because showTab reads
// the elements of the loaded pages.
void TSearch::loadActualCategoryAt(int tab)
{
    host_.layoutCategoryButtons();
    host_.LoadCategory();
    showTab(tab);
}

// When saving fails, the search ends and the category stays. The walk starts at the shown column
// and category with the current column-switch count. A category is loaded, on its first tab, only
// when its file matches; its name can count as the hit as well.
void TSearch::findAndSelectNextCategory()
{
    // The shown category is replaced below: its edits since the hit must not be lost.
    if (!host_.saveCategoryBeforeSwitch()) {
        setSearchState(TSearchState::Idle);
        return;
    }
    TSearchPosition position{host_.shownColumn(), host_.actualCategory(), searchColumnSwitches};
    bool found = false;
    while (!found && searchState() == TSearchState::Running && !stopSearch) {
        // A true result means the walk changed column, so the column is selected before the
        // category is set.
        if (advanceSearchPosition(position)) {
            searchColumnSwitches = position.columnSwitches;
            host_.selectColumn(position.column);
            host_.setActualCategory(position.category);
            host_.processEvents();
        } else {
            host_.setActualCategory(position.category);
        }
        if (searchWalkComplete(position, searchStartCategory))
            break;
        QProgressBar* bar = panel_->ggpProgressBar;
        // The progress bar advances once per category passed, whether or not it matches.
        bar->setValue(nextSearchProgress(bar->value(), progressStep));
        if (checkCategoryForSearchWord(searchText())) {
            found = true;
            loadActualCategoryAt(0);
            if (containsIgnoringCase(host_.categoryName(), searchText()))
                markFound();
        }
    }
    // Returns on a hit, a stop, or a state that something else changed during processEvents.
    if (found || stopSearch || searchState() != TSearchState::Running)
        return;

    // Every category was visited: back to where the search started.
    host_.layoutCategoryButtons();
    host_.LoadCategory();
    try {
        // The remembered tab is used only if the category loaded here still has that many pages.
        showTab(searchStartTab < pages_.numberOfPages() ? searchStartTab : 0);
    } catch (...) {
        showTabException(QStringLiteral("findAndSelectNextCategory"));
    }
    host_.beep();
    panel_->setBoxesFontColor(SEARCH_FONT_NOT_FOUND);
    if (form_->isVisible())
        (state_.toolBarsVisible() ? panel_->edtSearchBoxInBar : panel_->edtSearchBox)->setFocus();
    setSearchState(TSearchState::Idle);
}

// Repeats the walk of findAndSelectNextCategory without touching the category bar, collecting file
// paths; the cap of COLUMN_COUNT * CATEGORIES_PER_COLUMN paths ends the loop even if the walk
// never completes.
void TSearch::prescanCategoriesAhead()
{
    QStringList paths;
    TSearchPosition position{host_.shownColumn(), host_.actualCategory(), searchColumnSwitches};
    for (;;) {
        advanceSearchPosition(position);
        if (searchWalkComplete(position, searchStartCategory) || paths.size() >= COLUMN_COUNT * CATEGORIES_PER_COLUMN)
            break;
        paths.append(host_.categoryFileAndPath(position.column, position.category));
    }
    prescan_.start(paths, searchText());
}

bool TSearch::checkCategoryForSearchWord(const QString& text)
{
    // Reads the actual category of the shown column, so it must follow setActualCategory and
    // selectColumn.
    return prescan_.check(host_.categoryFileAndPath(), text);
}

void TSearch::JvImageQuitSearchClick()
{
    // Both the flag and the state are set: the flag ends the category walk and
    // getNextFindFieldForSearch, and Idle ends the loop in continueSearch.
    stopSearch = true;
    setSearchState(TSearchState::Idle);
}

void TSearch::enableSearchButtons()
{
    panel_->JvImageStartSearch->setEnabled(true);
    emit findEnabledChanged(true);
    // The start panel is shown only when the tool bars are hidden.
    if (!state_.toolBarsVisible())
        panel_->JvPanelStartSearch->show();
}

void TSearch::searchBoxChange(bool inBar)
{
    // mirroring_ stops the setText below from re-entering this handler for the other box.
    if (mirroring_)
        return;
    panel_->setBoxesFontColor(SEARCH_FONT_BLACK);
    panel_->setBoxesColor(SEARCH_BOX_WHITE);
    setSearchState(TSearchState::Idle);
    QLineEdit* changed = inBar ? panel_->edtSearchBoxInBar : panel_->edtSearchBox;
    QLineEdit* other = inBar ? panel_->edtSearchBox : panel_->edtSearchBoxInBar;
    // An empty box disables the start image and the find command.
    if (changed->text().isEmpty()) {
        panel_->JvImageStartSearch->setEnabled(false);
        emit findEnabledChanged(false);
    } else {
        enableSearchButtons();
    }
    if (other->text() != changed->text()) {
        mirroring_ = true;
        other->setText(changed->text());
        mirroring_ = false;
    }
}

void TSearch::searchBoxClick(bool inBar)
{
    // Only the first release after the box gets focus selects all; focus-out clears the flag, so
    // later clicks place the cursor normally.
    if (searchBoxClicked)
        return;
    searchBoxClicked = true;
    (inBar ? panel_->edtSearchBoxInBar : panel_->edtSearchBox)->selectAll();
}

void TSearch::edtSearchBoxBothExit()
{
    searchBoxClicked = false;
    panel_->setBoxesColor(SEARCH_BOX_WHITE);
}

bool TSearch::edtSearchBoxBothKeyDown(int key)
{
    // In freeform mode every key goes on to the box untouched.
    if (state_.freeformModeOn())
        return false;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter is swallowed even when both boxes are empty, and then no search starts.
    if (enter) {
        if (!panel_->edtSearchBox->text().isEmpty() || !panel_->edtSearchBoxInBar->text().isEmpty())
            StartSearchClick();
        return true;
    }
    if (key == Qt::Key_Down) {
        if (QWidget* first = firstElementOfShownPage())
            first->setFocus();
        return true;
    }
    return false;
}

// Each line break becomes one blank, so "a\r\nb" becomes "a  b", with two blanks. Setting Idle
// makes the first StartSearchClick start a new search.
void TSearch::mnuSearchShortClick(QWidget* element)
{
    QString selected;
    if (auto* rich = qobject_cast<TTextFieldControl*>(element))
        selected = rich->selText();
    else if (auto* line = qobject_cast<QLineEdit*>(element))
        selected = line->selectedText();
    // Every break becomes one blank, so the text keeps its length.
    for (QChar breakChar : {QChar(u'\r'), QChar(u'\n'), QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator)})
        selected.replace(breakChar, u' ');
    panel_->edtSearchBox->setText(selected);
    setSearchState(TSearchState::Idle);
    StartSearchClick();
    StartSearchClick();
}

// Only key presses that edtSearchBoxBothKeyDown used are consumed; every event still reaches the
// base filter.
bool TSearch::eventFilter(QObject* watched, QEvent* event)
{
    const bool inBar = watched == panel_->edtSearchBoxInBar;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: searchBoxClick(inBar); break;
    case QEvent::FocusOut: edtSearchBoxBothExit(); break;
    case QEvent::KeyPress:
        if (edtSearchBoxBothKeyDown(static_cast<QKeyEvent*>(event)->key()))
            return true;
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
