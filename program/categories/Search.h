#pragma once
// The search over every element of every page of the shown category and then over the other categories
// of all three columns. It stops at the first hit, which stays selected; the next start continues
// behind it. Other categories are scanned in their files first and loaded only when they may hold the
// text. The search runs on the user-interface thread and lets pending events run between its steps,
// so that the stop image or Esc can end it.
#include "categories/SearchMatcher.h"
#include "categories/SearchPanel.h"
#include "categories/SearchPrescan.h"
#include "mainwindow/MainWindowState.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <memory>

class TMainWindowState;
class TPagesAndTabs;
namespace platform {
class RichEdit;
}

// What the search needs of the program around it: the category bar, the store and the column files.
class TSearchHost {
public:
    // Reads the column files again when another copy changed them.
    virtual void testColumnsTimestampAndReloadIfChanged() = 0;
    virtual void SaveCategory() = 0;
    // Saves before another category is shown; false keeps the shown one.
    virtual bool saveCategoryBeforeSwitch() = 0;
    // The category bar: actualCategory 1..20 of the shown column 1..3.
    virtual int actualCategory() const = 0;
    virtual void setActualCategory(int category) = 0;
    virtual int shownColumn() const = 0;
    virtual void selectColumn(int column) = 0; // saves and shows that column
    virtual void layoutCategoryButtons() = 0;
    virtual void LoadCategory() = 0;
    virtual QString categoryFileAndPath() const = 0; // file of actualCategory in the shown column
    virtual QString categoryFileAndPath(int column, int category) const = 0;
    virtual QString categoryName() const = 0; // name of actualCategory in the shown column
    // Lets pending events run between the steps, so the stop image and Esc reach the search.
    virtual void processEvents() = 0;
    // Sounds when the search ends without a hit.
    virtual void beep() = 0;
    // The tool bar's search box in form coordinates, where the progress bar covers it.
    virtual QRect toolBarSearchPanelRect() const = 0;

protected:
    ~TSearchHost() = default;
};

class TSearch : public QObject {
    Q_OBJECT
public:
    // Creates the search controls as children of form. state holds the search state that the keys and
    // the appointment watcher read.
    TSearch(TSearchHost& host, QWidget* form, TPagesAndTabs& pages, TMainWindowState& state);
    ~TSearch() override;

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

signals:
    // The find command can run: the search box holds text.
    void findEnabledChanged(bool enabled);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* firstElementOfShownPage();
    void resetSelection(QWidget* element);
    void markFound();
    void showTabException(const QString& operation);
    void showTab(int tab);
    void loadActualCategoryAt(int tab);
    void placeProgress(bool toolBars);
    // Starts the scan of the files of the categories still to come, in the order they are visited.
    void prescanCategoriesAhead();

    TSearchHost& host_;
    TPagesAndTabs& pages_;
    TMainWindowState& state_;
    QWidget* form_;
    TSearchPanel* panel_;
    bool mirroring_ = false;
    TSearchPrescan prescan_;
};
