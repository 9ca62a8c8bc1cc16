// Inserting, deleting, moving and clearing pages. Every move is a chain of neighbour swaps of the
// tab map and the captions together, so a caption always stays with the page it names.
#include "pages/PagesAndTabs.h"

#include "categories/CategoryEmptiness.h"
#include "pages/DesignTables.h"
#include "platform/MessageBoxes.h"
#include "platform/TabStrip.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>

void TPagesAndTabs::PageTauschen(int tabA, int tabB)
{
    // Negative, out-of-range or equal positions leave both the map and the captions unchanged.
    if (tabA < 0 || tabB < 0 || tabA >= MAX_PAGES || tabB >= MAX_PAGES || tabA == tabB)
        return;
    // The map entries and the captions swap together, so each caption keeps naming the page it
    // belonged to.
    std::swap(tabToPage[size_t(tabA)], tabToPage[size_t(tabB)]);
    const QString captionA = AdvTabSet->tabCaption(tabA);
    AdvTabSet->setTabCaption(tabA, AdvTabSet->tabCaption(tabB));
    AdvTabSet->setTabCaption(tabB, captionA);
}

void TPagesAndTabs::InsertPage()
{
    // Read before the count grows, because the new page ends up right after this tab.
    const int selected = selectedTab();
    // Without the lock, or at 50 pages, nothing changes; the shown page is set again either way.
    if (lockGranted() && setNumberOfPagesAndTabs(numberOfPages() + 1)) {
        const int last = numberOfPages() - 1;
        AdvTabSet->setSelectedIndex(last);
        // The new page reuses whichever notebook page the map holds beyond the old count.
        const int page = tabToPage[size_t(last)] + 1;
        // The reused page gets a one-field design and is then emptied, since it may still hold an
        // earlier page's content.
        makePageDesign(page, ONE_FIELD);
        clearPage();
        AdvTabSet->setSelectedIndex(last);
        // Bubbles the new tab from the end to selected + 1. With 5 pages and tab 1 selected, last
        // is 5 and the swaps are (5,4), (4,3), (3,2), leaving the new page at tab 2.
        for (int tab = last; tab > selected + 1; --tab) {
            PageTauschen(tab, tab - 1);
            AdvTabSet->setSelectedIndex(tab - 1);
        }
    }
    // Re-shows the notebook page mapped to the selected tab, whether or not a page was inserted.
    if (const int page = shownPage(); page > 0)
        showNotebookPage(page - 1);
}

void TPagesAndTabs::imgNewTabClick()
{
    RenameFinished();
    // The button may still be clicked at the limit; nothing is inserted then.
    if (numberOfPages() < MAX_PAGES)
        InsertPage();
}

bool TPagesAndTabs::checkIfPageIsEmpty(int page)
{
    return ::checkIfPageIsEmpty(*this, page);
}

void TPagesAndTabs::mnuDeletePageClick()
{
    const int selected = selectedTab();
    // The last remaining page is never cleared: there would be nothing to delete it into.
    if (selected < 0 || selected >= numberOfPages() || numberOfPages() <= 1)
        return;
    if (!lockGranted())
        return;
    // Confirmation is asked only for a page with content; an empty page is deleted at once.
    if (!checkIfPageIsEmpty(shownPage())) {
        const QString question
            = QStringLiteral("Do you really want to delete the Page '%1'?").arg(AdvTabSet->tabCaption(selected));
        if (platform::showMessage(platform::MessageKind::CONFIRMATION, platform::MessageButtons::YES_NO, question)
            != platform::MessageAnswer::YES)
            return;
    }
    // The page is emptied before it moves to the end, so the notebook page left beyond the new
    // count is blank when InsertPage reuses it.
    clearPage();
    // Bubbles the deleted tab to the last position. With 4 pages and tab 1 selected, the swaps are
    // (1,2) and (2,3), and lowering the count drops tab 3.
    for (int tab = selected; tab < numberOfPages() - 1; ++tab) {
        PageTauschen(tab, tab + 1);
        AdvTabSet->setSelectedIndex(tab + 1);
    }
    setNumberOfPagesAndTabs(numberOfPages() - 1);
    // The tab before the deleted one is selected, or tab 0 when the first tab was deleted.
    selectTab(selected > 0 ? selected - 1 : 0);
}

void TPagesAndTabs::imgDeleteTabClick()
{
    RenameFinished();
    imgDeleteTab->update();
    if (numberOfPages() > 1)
        mnuDeletePageClick();
}

void TPagesAndTabs::mnuMovePageLeftClick()
{
    const int tab = selectedTab();
    // The first tab cannot move left; lacking the lock also leaves everything unchanged.
    if (tab <= 0 || tab >= numberOfPages() || !lockGranted())
        return;
    PageTauschen(tab, tab - 1);
    AdvTabSet->setSelectedIndex(tab - 1);
}

void TPagesAndTabs::mnuMovePageRightClick()
{
    const int tab = selectedTab();
    // The last page's tab cannot move right.
    if (tab < 0 || tab >= numberOfPages() - 1 || !lockGranted())
        return;
    PageTauschen(tab, tab + 1);
    AdvTabSet->setSelectedIndex(tab + 1);
}

void TPagesAndTabs::advTabSetTabMoved(int from, int to)
{
    const int count = numberOfPages();
    if (from >= 0 && to >= 0 && from < count && to < count && from != to && lockGranted()) {
        // A drag becomes a chain of neighbour swaps: a move from 1 to 4 swaps (1,2), (2,3), (3,4).
        const int step = to > from ? 1 : -1;
        for (int tab = from; tab != to; tab += step)
            PageTauschen(tab, tab + step);
    }
    // Runs even when no swap happened, so the shown page, the scroll bar and the signals follow
    // the strip's selection.
    advTabSetClick();
}

void TPagesAndTabs::emptyElement(QWidget* element)
{
    if (!element)
        return;
    QPalette pal = element->palette();
    // Colours are reset to white and black along with the text, undoing any colouring the element
    // had.
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    element->setPalette(pal);
    if (auto* line = qobject_cast<QLineEdit*>(element)) {
        line->clear();
    } else if (auto* rich = qobject_cast<TTextFieldControl*>(element)) {
        rich->clear();
        rich->setTextColor(Qt::black);
    }
}

void TPagesAndTabs::clearPage()
{
    elements_->runGuarded(QStringLiteral("clearPage"), [this] {
        const int tab = selectedTab();
        const int page = shownPage();
        if (tab < 0 || page < 1)
            return;
        // "-" marks a page without a name.
        AdvTabSet->setTabCaption(tab, QStringLiteral("-"));
        emptyElement(elements_->findTitleLine(page));
        for (QLineEdit* line : elements_->descriptionLinesOfPage(page))
            emptyElement(line);
        for (TTextFieldControl* rich : elements_->textFieldsOfPage(page))
            emptyElement(rich);
    });
}
