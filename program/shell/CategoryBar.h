#pragma once
// The category bar at the right of the main window: 20 buttons showing one of the three columns, the
// arrows between the columns, the category popup menu, the inline rename, colours, auto-hide and the
// dragging of buttons to move a category. The main window embeds it and places the strip behind it; what
// the bar needs outside comes from its host, the state object and the command registry, and what it tells
// goes out as signals.
#include "shell/CategoryMoves.h"
#include "shell/ColumnFiles.h"

#include <QFont>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <array>

struct TWindowLayout;
class QAction;
class QActionGroup;
class QMenu;
class TCategoryBar;
class TCommandRegistry;
class TMainWindowState;

// What the category bar needs of the program around it.
class TCategoryBarHost {
public:
    // The inline rename editor, shared with the page tabs: whether it is open, finishing it (its text goes
    // to categoryRenameFinished), and opening it over a button.
    virtual bool renameEditorVisible() const = 0;
    virtual void RenameFinished() = 0;
    virtual void openRenameEditor(const QRect& bounds, const QString& text, const QFont& font, const QColor& color) = 0;
    // The shown category: saved before every switch of category or column, loaded after it.
    virtual void SaveCategory() = 0;
    virtual void LoadCategory() = 0;
    // The last SaveCategory left changes of the shown category unsaved (the save failed and was reported).
    virtual bool categorySaveRefused() const = 0;
    // Deleting a category: asked whether it holds anything, then emptied and given the default design.
    virtual bool checkIfWholeCategoryIsEmpty() = 0;
    virtual void ClearWholeCategory(bool withName) = 0;
    virtual void makeCategoryDesign(int designCode) = 0;
    // Pages of the shown category: how many, the selected tab (0-based), selecting one.
    virtual int numberOfPages() const = 0;
    virtual int selectedTab() const = 0;
    virtual void selectTab(int tab) = 0;
    // Stores the shown column's button and page in the user settings and writes them.
    virtual void saveUserData() = 0;
    // A category or page of this program in the clipboard: the popup menu's Paste.
    virtual bool isCategoryOrPageInClipboard() const = 0;
    // The rectangle of the strip behind the buttons, in form coordinates: where a dragged button may go.
    virtual QRect stripRect() const = 0;

protected:
    ~TCategoryBarHost() = default;
};

// One category button ("Site1" to "Site20"): the skin picture of its colour with the category's name.
class TCategoryButton : public QWidget {
    Q_OBJECT
public:
    TCategoryButton(TCategoryBar& bar, int tag, QWidget* parent);
    const int Tag;
    QString caption() const { return caption_; }
    void setCaption(const QString& text);
    int imageIndex() const { return imageIndex_; }
    void setImageIndex(int index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TCategoryBar& bar_;
    QString caption_;
    int imageIndex_ = 0;
    bool afterDoubleClick_ = false;
};

// A clickable picture (the column arrows).
class TClickImage : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked(); // a left press

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// Image index and rename editor colour of a category colour; a value outside the table gives -1 (the
// image stays as it was) and the editor colour of CATEGORYNORMAL.
int categoryImageIndex(int color);
QColor categoryEditorColor(int color);
QString categoryColorWord(int color); // "NORMAL" for a value outside the table

// Where a dragged button lands. slotCentres[k - 1] is the vertical centre of button k when the drag
// began; an arrow centre is used only while that arrow is visible.
struct TDropInput {
    int from = 1;         // the dragged button
    int buttonCentre = 0; // the dragged button's centre now
    std::array<int, CATEGORIES_PER_COLUMN> slotCentres{};
    bool upArrowVisible = false;
    int upArrowCentre = 0;
    bool downArrowVisible = false;
    int downArrowCentre = 0;
};
struct TDropTarget {
    int target = 1; // 0: button 20 of the previous column; 21: button 1 of the next column
    bool crossing = false;
};
TDropTarget dropTarget(const TDropInput& in);

class TCategoryBar : public QObject {
    Q_OBJECT
public:
    static constexpr int DRAG_CATEGORY = 9;

    // Creates the buttons, arrows and the popup menu as children of form. The popup lists the commands
    // of other areas by name (copy, paste, print preview, design, open folder) from commands.
    // layout: the window's layout, which places the buttons and arrows.
    TCategoryBar(QWidget* form, TCategoryBarHost& host, TMainWindowState& state, TCommandRegistry& commands,
        TColumnFiles& columns, TUser& userData, const TWindowLayout& layout);
    ~TCategoryBar() override;

    TColumnFiles& columns;
    TUser& userData;
    TCategoryMoves& moves() { return *moves_; }

    // Controls, children of the form.
    std::array<TCategoryButton*, CATEGORIES_PER_COLUMN> buttons{};
    TClickImage* const imgArrowUp;
    TClickImage* const imgArrowDown;
    QMenu* const pmnCategoriesMenu;
    // Copy, Paste, Printpreview, Design and Open folder here are the registry's actions of their areas.
    QAction *mnuRenameCategory, *mnuCopyCategory, *mnuPasteCategory, *mnuDeleteCategory, *mnuMoveUp, *mnuMoveDown,
        *mnuCategoryColor, *mnuPrintPreviewCategory, *mnuCategoryDesign, *mnuOpenFolderHere;
    std::array<QAction*, 9> mnuCategoryColorItems{}; // Normal .. Aqua, Tag 1..9
    // The skin's button pictures by image index (1 is the save button's).
    QList<QPixmap> imageListCategoryButtons;

    // State.
    int actualCategory = 1; // selected button of the shown column, 1..20
    QPointer<TCategoryButton> renamedButton;
    QPointer<TCategoryButton> popupButton; // the button whose popup menu opened last
    int dragState = 0;
    QPoint dragStartPoint;
    int dragButtonTop = 0;
    std::array<int, CATEGORIES_PER_COLUMN> dragSlotCentres{};
    bool categoryMoveRunning = false;
    // The button whose left press already chose its category: the click that ends that press chooses
    // nothing more, so a refused switch is tried (and asked about) once per click.
    TCategoryButton* chosenAtPress = nullptr;

    int shownColumn() const { return userData.userSelectedColumn; }
    int getLinearCategoryNumber() const { return linearCategoryNumber(shownColumn(), actualCategory); }
    TCategoryButton* button(int tag) const;
    TColumnPosition& columnPosition(int column);

    void btnCategoryClick(TCategoryButton* button);
    void CategorySelected(int n);
    void layoutCategoryButtons();
    void refreshColumns();
    void makeOnlyNamedCategoriesVisual();
    void makeAllCategoriesVisible();
    void selectColumn(int n);
    void selectColumn1() { selectColumn(1); }
    void selectColumn2() { selectColumn(2); }
    void selectColumn3() { selectColumn(3); }
    void imgArrowDownClick();
    void imgArrowUpClick();
    // Shows the arrows and buttons of the shown column as after a column switch (also at start-up).
    void showColumnState();
    void renameCategory(TCategoryButton* button);
    void mnuRenameCategoryClick();
    // The tag-10 part of finishing the inline rename: text is the editor's text.
    void categoryRenameFinished(const QString& text);
    void mnuCategoryColorClick(int tag);
    QString getCategoryColorAsString();
    QString getCategoryName();
    void pmnCategoriesMenuOnPopup();
    // Shows the popup menu of button at a screen position.
    void popupCategoriesMenu(TCategoryButton* button, const QPoint& globalPos);
    QString categoryHintText(int tag) const;
    // Where a dragged button may go, in form coordinates.
    QRect stripRect() const { return host_.stripRect(); }

    void btnCategoryMouseDown(TCategoryButton* button, Qt::MouseButton mouseButton, bool doubleClick,
        const QPoint& globalPos);
    void btnCategoryMouseMove(TCategoryButton* button, const QPoint& globalPos);
    // Returns true when the release ended a drag (so it is no click).
    bool btnCategoryMouseUp(TCategoryButton* button);

    // The category commands of the main window's keys (CategoryBarCommands.cpp).
    void registerCommands(TCommandRegistry& commands);
    // Ctrl+1..3: the column, or, when it is shown already, its first button and first page.
    void selectColumnOrItsFirstCategory(int column);
    // The previous or next category across the columns, skipping hidden buttons.
    void selectNeighbourCategory(int step);
    // The shown category's button clicked and its name opened for editing.
    void renameShownCategory();

    // What the moves, which act for the bar, ask and set.
    TCategoryBarHost& host() { return host_; }
    TMainWindowState& state() { return state_; }

signals:
    // Another category of the shown column is about to be shown: a shown search hit no longer counts.
    void switchingCategory();
    // The shown column or category changed: the user settings need saving.
    void categorySelectionChanged();
    // The user chose a category (by click, key or menu): the page tabs are no longer the last choice.
    void categoryChosen();
    // The shown category got a new name; an unnamed page takes it.
    void categoryRenamed(const QString& name);

private:
    bool renameOpen() const { return host_.renameEditorVisible(); }
    void commitRename();
    bool shownColumnValid(const QString& error); // shows the error for a column outside 1..3
    void buildMenu();
    void setEnabledUnlessPending(QAction* item, bool enabled);

    QWidget* form_;
    TCategoryBarHost& host_;
    const TWindowLayout& layout_;
    TMainWindowState& state_;
    TCommandRegistry& commands_;
    std::unique_ptr<TCategoryMoves> moves_;
};
