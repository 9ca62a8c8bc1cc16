/*
 * Passes each call of the category bar (TCategoryBarHost) on to the main window's parts: the pages
 * and tabs, the category store, the layout metrics and the clipboard. SaveCategory and
 * LoadCategory work as a pair. SaveCategory records the column and category being left and whether
 * the store refused to save. LoadCategory then either lets the store load, or, after a refusal,
 * puts the recorded column and category back. connectCategoryBar wires the bar's signals to the
 * form and the page area. The host holds the form by reference, so the form must outlive it.
 */
#include "mainwindow/CategoryBarHostOfWindow.h"

#include "categories/CategoryClipboard.h"
#include "categories/CategoryStore.h"
#include "mainwindow/CVMainSRC.h"
#include "pages/PagesAndTabs.h"
#include "shared/ZoomHelper.h"

#include <QLineEdit>
#include <QTimer>

TCategoryBarHostOfWindow::TCategoryBarHostOfWindow(TForm1& form)
    : form_(form)
{
}

bool TCategoryBarHostOfWindow::renameEditorVisible() const
{
    // The line edit is shared with page renames. isHidden is true only for a widget hidden itself,
    // so an editor inside a hidden parent still counts as visible here.
    return !form_.pages()->edtRename->isHidden();
}

void TCategoryBarHostOfWindow::RenameFinished()
{
    form_.pages()->RenameFinished();
}

void TCategoryBarHostOfWindow::openRenameEditor(const QRect& bounds, const QString& text, const QFont& font,
    const QColor& color)
{
    TPagesAndTabs& pages = *form_.pages();
    // RENAME_CATEGORY tells the page area that the finished rename belongs to the category.
    pages.openRenameEditor(TPagesAndTabs::RENAME_CATEGORY, bounds, text, font);
    // The palette is changed on a copy and then set back. Base is the colour behind a line edit's
    // text.
    QPalette palette = pages.edtRename->palette();
    palette.setColor(QPalette::Base, color);
    pages.edtRename->setPalette(palette);
}

// Every switch of category or column saves first; a category that could not be saved is never
// replaced by another one, so its edits stay on screen and the user is asked again next time.
void TCategoryBarHostOfWindow::SaveCategory()
{
    switchFromColumn_ = form_.userData.userSelectedColumn;
    switchFromCategory_ = form_.categoryBar()->actualCategory;
    // saveCategoryBeforeSwitch reports success. A false result marks the switch as refused, which
    // LoadCategory and categorySaveRefused read.
    switchRefused_ = !form_.store()->saveCategoryBeforeSwitch();
}

void TCategoryBarHostOfWindow::LoadCategory()
{
    // LoadCategory is expected right after SaveCategory. Without a refusal, the store loads as
    // usual.
    if (!switchRefused_) {
        form_.store()->LoadCategory();
        return;
    }
    // The flag is cleared first so the next switch starts unrefused. Leaving column 2, category 5
    // for column 3 puts 2 and 5 back; the column fits uint8_t because it was read from one.
    switchRefused_ = false;
    form_.userData.userSelectedColumn = uint8_t(switchFromColumn_);
    form_.categoryBar()->actualCategory = switchFromCategory_;
    // The bar finishes its switch steps first; then it shows the kept column again.
    TCategoryBar* bar = form_.categoryBar();
    // A zero-time single shot runs once control is back in the event loop. With bar as its
    // context, it is dropped if the bar is destroyed first.
    QTimer::singleShot(0, bar, [bar] { bar->showColumnState(); });
}

bool TCategoryBarHostOfWindow::checkIfWholeCategoryIsEmpty()
{
    return form_.store()->checkIfWholeCategoryIsEmpty();
}

void TCategoryBarHostOfWindow::ClearWholeCategory(bool withName)
{
    form_.ClearWholeCategory(withName);
}

void TCategoryBarHostOfWindow::makeCategoryDesign(int designCode)
{
    form_.makeCategoryDesign(designCode);
}

int TCategoryBarHostOfWindow::numberOfPages() const
{
    return form_.pages()->numberOfPages();
}

int TCategoryBarHostOfWindow::selectedTab() const
{
    return form_.pages()->selectedTab();
}

void TCategoryBarHostOfWindow::selectTab(int tab)
{
    form_.pages()->selectTab(tab);
}

void TCategoryBarHostOfWindow::saveUserData()
{
    form_.saveUserData();
}

bool TCategoryBarHostOfWindow::isCategoryOrPageInClipboard() const
{
    return TCategoryClipboard::isCorvellumCategoryOrPageInClipboard();
}

QRect TCategoryBarHostOfWindow::stripRect() const
{
    const TLayoutMetrics& m = form_.windowLayout().metrics;
    // The strip is the right column over the full client height. With a client width of 800 and a
    // column width of 120, it starts at x 680 and is 120 wide.
    return QRect(m.layoutClientWidth - m.rightColumnWidth, 0, m.rightColumnWidth, m.layoutClientHeight);
}

void connectCategoryBar(TForm1& form)
{
    TCategoryBar* bar = form.categoryBar();
    TPagesAndTabs* pages = form.pages();
    // Any change of selection marks the user data for saving. The form is both the context and the
    // captured reference, so the connection ends with it.
    QObject::connect(bar, &TCategoryBar::categorySelectionChanged, &form, [&form] { form.userDataChanged = true; });
    // Choosing a category records that the last selection was not a page.
    QObject::connect(bar, &TCategoryBar::categoryChosen, pages, [pages] { pages->lastSelectionWasPage = false; });
    QObject::connect(bar, &TCategoryBar::categoryRenamed, pages, &TPagesAndTabs::applyCategoryNameToShownPage);
}
