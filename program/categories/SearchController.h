#pragma once
// The search on screen: the search boxes, the start and stop images, the progress bar, and the commands
// and keys that reach the search (F3, F4, Alt+F, Esc, "&Find", "Find &Next", the element menu's "&Find").
// The main window creates one controller; it wires the search to the category bar, the pages, the store
// and the state object. The window places its own search box; the tool bar's box lives in the big bar.
#include "categories/FramePacing.h"
#include "categories/Search.h"

#include <QObject>
#include <functional>

class QLineEdit;
class QMainWindow;
class QWidget;
class TCategoryBar;
class TCategoryStore;
class TColumnFiles;
class TCommandRegistry;
class TMainWindowState;
class TPagesAndTabs;
class TToolBarRow;

class TSearchController : public QObject, private TSearchHost {
    Q_OBJECT
public:
    // userDataChanged is the window's changed flag of the user settings: the column remembers the category
    // a search showed.
    TSearchController(QMainWindow& window, TCommandRegistry& commands, TMainWindowState& state, TPagesAndTabs& pages,
        TCategoryBar& categoryBar, TColumnFiles& columns, TCategoryStore& store, bool& userDataChanged);
    ~TSearchController() override;

    TSearch* const search;
    QLineEdit* edtSearchBoxInBar() const; // in the big tool bar, before its find button
    QLineEdit* edtSearchBox() const;      // the window's own, while the tool bars are hidden

    // Puts the tool bar's search box into the big tool bar.
    void placeInToolBar(TToolBarRow& bigToolBar);
    // The first start: the word "find" in both boxes, ready to search.
    void firstStart();
    // Resets a shown hit, as an edit of the search box in use does.
    void resetSearch();
    // F4 and the main menu's "&Find": the visible search box gets the focus, its text selected.
    void mnuFindClick();
    // Runs whenever no search is running: at once, or right after the running one ended. Leaving the
    // program waits so, as a search switches categories between its steps.
    void whenIdle(std::function<void()> action);

private:
    void wire();
    void registerCommands();
    QLineEdit* visibleBox() const;

    // What the search needs of the category bar, the store and the column files.
    void testColumnsTimestampAndReloadIfChanged() override;
    void SaveCategory() override;
    bool saveCategoryBeforeSwitch() override;
    int actualCategory() const override;
    void setActualCategory(int category) override;
    int shownColumn() const override;
    void selectColumn(int column) override;
    void layoutCategoryButtons() override;
    void LoadCategory() override;
    QString categoryFileAndPath() const override;
    QString categoryFileAndPath(int column, int category) const override;
    QString categoryName() const override;
    void processEvents() override;
    void beep() override;
    QRect toolBarSearchPanelRect() const override;

    QMainWindow& window_;
    TCommandRegistry& commands_;
    TMainWindowState& state_;
    TPagesAndTabs& pages_;
    TCategoryBar& categoryBar_;
    TColumnFiles& columns_;
    TCategoryStore& store_;
    bool& userDataChanged_;
    std::function<void()> afterSearch_;
    TFramePacing framePacing_;
};
