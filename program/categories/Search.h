#pragma once
// The search over every element of every page of the shown category and then over the other categories
// of all three columns. It stops at the first hit, which stays selected; the next start continues
// behind it. Other categories are scanned in their files first and loaded only when they may hold the
// text. The search runs on the user-interface thread and lets pending events run between its steps,
// so that the stop image or Esc can end it.
#include "categories/SearchMatcher.h"
#include "categories/SearchPanel.h"
#include "mainwindow/MainWindowState.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>

class TMainWindowState;
class TPagesAndTabs;
namespace platform { class RichEdit; }

// Services of the main window and the other subsystems. An empty hook does nothing (or answers
// false / 0), unless noted.
struct TSearchHooks {
    std::function<void()> testColumnsTimestampAndReloadIfChanged;
    std::function<void()> leaveSpecialModes;
    std::function<void()> SaveCategory;
    // Saves before another category is shown; false keeps the shown one (empty: true).
    std::function<bool()> saveCategoryBeforeSwitch;
    // The category bar: actualCategory 1..20 of the shown column 1..3.
    std::function<int()> actualCategory;
    std::function<void(int category)> setActualCategory;
    std::function<int()> shownColumn;
    std::function<void(int column)> selectColumn; // saves and shows that column
    std::function<void()> layoutCategoryButtons;
    std::function<void()> LoadCategory;
    std::function<QString()> categoryFileAndPath;  // file of actualCategory in the shown column
    std::function<QString()> categoryName;         // name of actualCategory in the shown column
    std::function<void()> processEvents;           // empty: QCoreApplication::processEvents
    std::function<void()> beep;                    // empty: QApplication::beep
    std::function<bool()> toolBarsShown;
    std::function<bool()> windowVisible;
    std::function<bool()> freeformModeOn;
    std::function<void(bool enabled)> enableFindButton; // tbnFind (the tool bar repaints)
    // The tool bar's search panel in form coordinates, where the progress bar covers it.
    std::function<QRect()> toolBarSearchPanelRect;
    std::function<void(const QString& text)> showError; // empty: the standard error box
};

class TSearch : public QObject {
    Q_OBJECT
public:
    // Creates the search controls as children of form. state holds the search state that the keys and
    // the appointment watcher read.
    TSearch(QWidget* form, TPagesAndTabs& pages, TMainWindowState& state);
    ~TSearch() override;

    TSearchHooks hooks;
    TSearchPanel& panel() { return *panel_; }

    TSearchState searchState() const;
    void setSearchState(TSearchState state);
    bool stopSearch = false;
    QPointer<QWidget> searchElement;
    int searchPagesVisited = 0;
    bool newPageEntered = false;
    int searchStartCategory = 1;
    int searchStartTab = 0;
    int searchColumnSwitches = 0;
    bool searchBoxClicked = false;
    int progressStep = 0;

    QString searchText() const;

    void StartSearchClick();
    void initNewSearch();
    void continueSearch();
    void performSearchInFields();
    QWidget* getNextFindFieldForSearch(QWidget* element);
    QWidget* getNextElementOnPage(QWidget* element);
    bool searchWordInElement(QWidget* element);
    bool selectSearchWord(QWidget* element, const QString& text);
    void findAndSelectNextCategory();
    bool checkCategoryForSearchWord(const QString& text);
    void JvImageQuitSearchClick();
    void enableSearchButtons();

    // Search boxes.
    void searchBoxChange(bool inBar);
    void edtSearchBoxChange() { searchBoxChange(false); }
    void edtSearchBoxInBarChange() { searchBoxChange(true); }
    void searchBoxClick(bool inBar);
    void edtSearchBoxBothExit();
    // True when the key was used (Enter is always swallowed outside the freeform editor).
    bool edtSearchBoxBothKeyDown(int key);
    // Searches for the selection of a text element (line breaks become blanks), twice: the first run
    // starts at the first element of the shown page, the second continues behind its hit.
    void mnuSearchShortClick(QWidget* element);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* firstElementOfShownPage();
    void resetSelection(QWidget* element);
    void markFound();
    void processEvents();
    void showTabException(const QString& operation);
    void showTab(int tab);
    void loadActualCategoryAt(int tab);
    void placeProgress(bool toolBars);
    bool hookTrue(const std::function<bool()>& hook) const { return hook && hook(); }

    TPagesAndTabs& pages_;
    TMainWindowState& state_;
    QWidget* form_;
    TSearchPanel* panel_;
    std::unique_ptr<platform::RichEdit> scanField_; // hidden, renders field contents of the scan
    bool mirroring_ = false;
};
