#pragma once
// The notebook of pages with its tab strip, page scroll bar, new/delete images, pages menu and the
// inline rename editor, kept in step with the page count and the tab map. The main window embeds
// this class, places its controls and connects the hooks to the services of the other subsystems.
#include "pages/ElementModel.h"

#include <QObject>
#include <functional>
#include <memory>

class QAction;
class QLineEdit;
class QMenu;
class QScrollBar;
class QStackedWidget;
class QToolButton;
namespace platform { class TabStrip; }

// Services of other subsystems. An empty hook does nothing; the defaults given are used when empty.
struct TPagesHooks {
    std::function<bool()> lockActualCategory;              // the edit lock; empty: granted
    std::function<bool(const QString& question)> askYesNo; // empty: a plain Yes/No box
    std::function<void()> leaveSpecialModes;               // full-page view and freeform editor end
    std::function<void()> clearActiveElements;             // activeTextField and activeEditLine
    std::function<void(int actualPage)> pageShown;         // actualPage := tab + 1, user data changed
    std::function<void()> refreshCategoryButtons;          // unnamed category buttons
    std::function<void()> searchBoxChanged;                // the search restarts for the shown page
    std::function<void(const QString& text)> categoryRenameFinished; // the editor renamed a category button
    // Lays out a page in a page design; empty: TElementModel::makePageDesign.
    std::function<void(int page, uint8_t designCode)> makePageDesign;
    std::function<bool(int page)> checkIfPageIsEmpty;      // empty: the test of this class
    std::function<void()> ensureInternationalized;         // before the pages menu opens
    std::function<bool()> freeformModeOn;
    std::function<bool()> maximizeModeOn;
    std::function<bool()> isPageInClipboard;
    std::function<void()> copyPage, pastePage, printPageColor, printPageGreyscale, freeformDesign, pageDesign;
    std::function<QString()> renamedCategoryCaption;      // the caption the category rename started from
    std::function<bool()> categoryTimestampChanged;
    std::function<void()> reloadAndRestoreCategory;
};

class TCommandRegistry;

class TPagesAndTabs : public QObject {
    Q_OBJECT
public:
    static constexpr int RENAME_NONE = 0;
    static constexpr int RENAME_CATEGORY = 10;
    static constexpr int RENAME_PAGE = 20;

    // Creates the controls as children of form, with one page; registry: the form's name registry
    // (an own one when nullptr).
    explicit TPagesAndTabs(QWidget* form, TNameRegistry* registry = nullptr);
    ~TPagesAndTabs() override;

    TElementModel& elements() { return *elements_; }
    TNameRegistry& registry() { return *registry_; }
    TPagesHooks hooks;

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
    void testCategoryTimestampAndReloadIfChanged();

    // The page commands of the main window's keys and menus (PageCommands.cpp).
    void registerCommands(TCommandRegistry& commands);
    // Moves the page scroll bar one step, which shows the page before or after.
    void showNeighbourPage(int step);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool lockGranted() const { return !hooks.lockActualCategory || hooks.lockActualCategory(); }
    void buildMenu();
    void setScrollBar(int minimum, int maximum, int position);
    void emptyElement(QWidget* element);
    void edtRenameKeyDown();

    std::unique_ptr<TNameRegistry> ownRegistry_;
    TNameRegistry* registry_;
    TElementModel* elements_;
    int renameTag_ = RENAME_NONE;
    bool finishingRename_ = false;
};
