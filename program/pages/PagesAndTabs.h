#pragma once
// The notebook of pages with its tab strip, page scroll bar, new/delete images, pages menu and the
// inline rename editor, kept in step with the page count and the tab map. The main window embeds
// this class and places its controls; what the pages need outside comes from their host and the shared
// state, and what they tell goes out as signals.
#include "pages/ElementModel.h"

#include <QObject>
#include <memory>

class QAction;
class QLineEdit;
class QMenu;
class QScrollBar;
class QStackedWidget;
class QToolButton;
namespace platform {
class TabStrip;
}

// What the pages need of the program around them, their elements' answers included.
class TPagesHost : public TElementAnswers {
public:
    // The edit lock of the shown category; false: nothing may change.
    virtual bool lockActualCategory() = 0;
    // Lays out a page (1..50) in a page design.
    virtual void makePageDesign(int page, uint8_t designCode) = 0;
    // A page copied by this program waits in the clipboard.
    virtual bool isPageInClipboard() = 0;
    // The caption the category rename started from, which Escape puts back.
    virtual QString renamedCategoryCaption() = 0;

protected:
    ~TPagesHost() = default;
};

class TMainWindowState;
class TCommandRegistry;

class TPagesAndTabs : public QObject {
    Q_OBJECT
public:
    static constexpr int RENAME_NONE = 0;
    static constexpr int RENAME_CATEGORY = 10;
    static constexpr int RENAME_PAGE = 20;

    // Creates the controls as children of form, with one page; registry: the form's name registry
    // (an own one when nullptr); layout: the window's layout, which the elements follow.
    TPagesAndTabs(QWidget* form, TPagesHost& host, TMainWindowState& state, const TWindowLayout& layout,
        TNameRegistry* registry = nullptr);
    ~TPagesAndTabs() override;

    // The layout of each page (1..50) and the page shown at each tab; a category load fills them.
    TPageTable pageTable;
    TTabToPage tabToPage = identityTabToPage();

    TElementModel& elements() { return *elements_; }
    TNameRegistry& registry() { return *registry_; }

    // Controls, children of the form; the main window places them.
    QStackedWidget* const ntbNotebook;
    platform::TabStrip* const AdvTabSet;
    QScrollBar* const scbScrollBar;
    QToolButton* const imgNewTab;
    QToolButton* const imgNewTabDeactivated;
    QToolButton* const imgDeleteTab;
    QToolButton* const imgDeleteTabDeactivated;
    QLineEdit* const edtRename;
    QMenu* const pmnPagesMenu;
    QAction *mnuRenamePage, *mnuInsertPage, *mnuCopyPage, *mnuPastePage, *mnuDeletePage, *mnuMovePageLeft,
        *mnuMovePageRight, *mnuPrintPageColor, *mnuPrintPageGreyscale, *mnuFreeformDesign, *mnuPageDesign;
    // The notes area's menu (NotebookMenu.cpp).
    QMenu* const pmnNotebook;
    QAction *mnuFreeformDesignNotebook, *mnuPageDesignNotebook;

    int numberOfPages() const { return elements_->numberOfPages; }
    int selectedTab() const;
    // Page number (1..50) shown at the selected tab, -1 without a selection.
    int shownPage() const;
    int renameTag() const { return renameTag_; }
    int renamedTabIndex = -1;
    bool lastSelectionWasPage = false;

    // Selecting.
    void advTabSetClick();
    void AdvTabSetChange();
    void advTabSetMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos, bool doubleClick);
    void advTabSetMouseUp();
    void ScrollBarChange();
    // Selects a tab and runs the click steps, also when it is selected already.
    void selectTab(int tab);
    // Shows a notebook page (index 0..49), creating pages up to it when needed.
    void showNotebookPage(int index);

    // Counting. A count outside 1..50 is refused with an error box and changes nothing.
    bool setNumberOfPagesAndTabs(int count);
    void clearAllPageNames();
    void activateOrDeactivatePageIcons();

    // Changing; each needs the edit lock.
    void InsertPage();
    void imgNewTabClick();
    void mnuDeletePageClick();
    void imgDeleteTabClick();
    void mnuMovePageLeftClick();
    void mnuMovePageRightClick();
    void advTabSetTabMoved(int from, int to);
    void PageTauschen(int tabA, int tabB); // "swap pages": exchange the pages of two tabs
    void clearPage();
    bool checkIfPageIsEmpty(int page);
    // Lays out a page in a page design, as the host does it.
    void makePageDesign(int page, uint8_t designCode) { host_.makePageDesign(page, designCode); }

    // Renaming, of a page (tag 20) or, for the category bar, of a category button (tag 10).
    void renamePage();
    void mnuRenamePageClick() { renamePage(); }
    void openRenameEditor(int tag, const QRect& geometry, const QString& text, const QFont& font);
    void RenameFinished();
    // Ends the rename keeping the old name.
    void cancelRename();
    // Part of finishing a category rename: names an unnamed shown page after the category.
    void applyCategoryNameToShownPage(const QString& text);

    void pmnPagesMenuOnPopup();
    void pmnNotebookPopup();

    // The page commands of the main window's keys and menus (PageCommands.cpp); the pages menu's items
    // of other areas run their commands from here on.
    void registerCommands(TCommandRegistry& commands);
    // Moves the page scroll bar one step, which shows the page before or after.
    void showNeighbourPage(int step);

signals:
    // A tab was clicked and its page shown; actualPage: tab + 1.
    void pageShown(int actualPage);
    // Another page is shown: the unnamed category buttons show again.
    void refreshCategoryButtons();
    // The mouse left the tab strip after a click: a search restarts for the shown page.
    void searchBoxChanged();
    // The rename editor finished over a category button with this text.
    void categoryRenameFinished(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool lockGranted() const { return host_.lockActualCategory(); }
    void buildMenu();
    void buildNotebookMenu();
    void setScrollBar(int minimum, int maximum, int position);
    void emptyElement(QWidget* element);
    void edtRenameKeyDown();
    // Where a rename leaves the focus: the shown page's first element, a title with the caret at its end.
    void focusShownPageStart();

    TPagesHost& host_;
    TMainWindowState& state_;
    std::unique_ptr<TNameRegistry> ownRegistry_;
    TNameRegistry* registry_;
    TElementModel* elements_;
    int renameTag_ = RENAME_NONE;
    bool finishingRename_ = false;
};
