#pragma once
// The search on screen: the search boxes, the start and stop images, the progress bar, and the commands
// and keys that reach the search (F3, F4, Alt+F, Esc, "&Find", "Find &Next", the element menu's "&Find").
// The main window creates one controller; it wires the search to the category bar, the pages, the store
// and the state object, and places the boxes at each relayout.
#include <QObject>
#include <functional>

class QLineEdit;
class QWidget;
class TForm1;
class TSearch;

class TSearchController : public QObject {
    Q_OBJECT
public:
    explicit TSearchController(TForm1& form);
    ~TSearchController() override;

    TSearch* const search;
    // The tool bar's search box, until the tool bar takes it into its panel.
    QLineEdit* edtSearchBoxInBar() const;
    QLineEdit* edtSearchBox() const;

    // Places the window's search box and its start image from the layout metrics.
    void relayout();
    // The one-second start stage: shown boxes, and on the first start the word "find" in them.
    void startUp(bool firstStart);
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

    TForm1& form_;
    std::function<void()> afterSearch_;
};
