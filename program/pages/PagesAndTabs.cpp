/*
 * Builds the page area: a notebook stack, a tab strip, a horizontal scroll bar, new and delete
 * buttons in active and inactive pairs, the rename editor and two menus. It then wires the strip's
 * and the bar's signals to the handlers. A tab position t, 0-based, shows notebook page
 * tabToPage[t], and the scroll bar holds t + 1. advTabSetClick is the common step that shows the
 * mapped page, moves the bar silently and emits the refresh signals. setNumberOfPagesAndTabs grows
 * or shrinks the strip to a count and keeps the icons and bar in line.
 */
#include "pages/PagesAndTabs.h"

#include "mainwindow/MainWindowState.h"
#include "platform/TabStrip.h"

#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>

namespace {
// Each icon comes as an active and an inactive twin that differ only by the enabled flag;
// activateOrDeactivatePageIcons shows one of each pair.
QToolButton* makeImage(QWidget* form, const QString& name, const QString& text, const QString& hint, bool active)
{
    auto* button = new QToolButton(form);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setEnabled(active);
    return button;
}
} // namespace

TPagesAndTabs::TPagesAndTabs(QWidget* form, TPagesHost& host, TMainWindowState& state, const TWindowLayout& layout,
    TNameRegistry* registry)
    : QObject(form)
    , ntbNotebook(new QStackedWidget(form))
    , AdvTabSet(new platform::TabStrip(form))
    , scbScrollBar(new QScrollBar(Qt::Horizontal, form))
    , imgNewTab(
          makeImage(form, QStringLiteral("imgNewTab"), QStringLiteral("+"), QStringLiteral("Insert a new Page"), true))
    , imgNewTabDeactivated(makeImage(form, QStringLiteral("imgNewTabDeactivated"), QStringLiteral("+"),
          QStringLiteral("Insert a new Page"), false))
    , imgDeleteTab(makeImage(form, QStringLiteral("imgDeleteTab"), QStringLiteral("\u00D7"),
          QStringLiteral("Delete the actual Page"), true))
    , imgDeleteTabDeactivated(makeImage(form, QStringLiteral("imgDeleteTabDeactivated"), QStringLiteral("\u00D7"),
          QStringLiteral("Delete the actual Page"), false))
    , edtRename(new QLineEdit(form))
    , pmnPagesMenu(new QMenu(form))
    , pmnNotebook(new QMenu(form))
    , host_(host)
    , state_(state)
{
    // Without an outside registry, this object owns one, which lives as long as it does.
    if (!registry) {
        ownRegistry_ = std::make_unique<TNameRegistry>();
        registry = ownRegistry_.get();
    }
    registry_ = registry;
    // The element model receives pageTable and tabToPage, so it and this object work on the same
    // map.
    elements_ = new TElementModel(ntbNotebook, *registry_, host, pageTable, tabToPage, layout, this);

    ntbNotebook->setObjectName(QStringLiteral("ntbNotebook"));
    AdvTabSet->setObjectName(QStringLiteral("AdvTabSet"));
    AdvTabSet->setTabRearranging(true);
    AdvTabSet->setPopupMenu(pmnPagesMenu);
    scbScrollBar->setObjectName(QStringLiteral("scbScrollBar"));

    edtRename->setObjectName(QStringLiteral("edtRename"));
    edtRename->setAlignment(Qt::AlignCenter);
    edtRename->setFrame(false);
    edtRename->hide();
    // The filter handles the editor's focus loss, Enter and right clicks.
    edtRename->installEventFilter(this);

    connect(AdvTabSet, &platform::TabStrip::changed, this, &TPagesAndTabs::AdvTabSetChange);
    connect(AdvTabSet, &platform::TabStrip::clicked, this, &TPagesAndTabs::advTabSetClick);
    connect(AdvTabSet, &platform::TabStrip::tabMoved, this, &TPagesAndTabs::advTabSetTabMoved);
    connect(AdvTabSet, &platform::TabStrip::mouseDown, this, &TPagesAndTabs::advTabSetMouseDown);
    connect(AdvTabSet, &platform::TabStrip::mouseUp, this, [this] { advTabSetMouseUp(); });
    connect(scbScrollBar, &QScrollBar::valueChanged, this, &TPagesAndTabs::ScrollBarChange);
    connect(imgNewTab, &QToolButton::clicked, this, &TPagesAndTabs::imgNewTabClick);
    connect(imgDeleteTab, &QToolButton::clicked, this, &TPagesAndTabs::imgDeleteTabClick);
    buildMenu();
    buildNotebookMenu();

    // The form's design holds page 1: a category always shows at least one page.
    elements_->createPage(1);
    // Page 1 is created before the count is set, so the first tab has a notebook page to show.
    setNumberOfPagesAndTabs(1);
    clearAllPageNames();
}

TPagesAndTabs::~TPagesAndTabs() = default;

int TPagesAndTabs::selectedTab() const
{
    return AdvTabSet->selectedIndex();
}

int TPagesAndTabs::shownPage() const
{
    const int tab = selectedTab();
    // -1 when no tab is selected or the position is outside the map; otherwise the 1-based page
    // number.
    return (tab >= 0 && tab < MAX_PAGES) ? tabToPage[size_t(tab)] + 1 : -1;
}

void TPagesAndTabs::setScrollBar(int minimum, int maximum, int position)
{
    // Code moves the bar silently; only the user's moves select a tab.
    const QSignalBlocker block(scbScrollBar);
    // The blocker restores the bar's signals when it goes out of scope, after both changes.
    scbScrollBar->setRange(minimum, maximum);
    scbScrollBar->setValue(position);
}

void TPagesAndTabs::showNotebookPage(int index)
{
    if (index < 0 || index >= MAX_PAGES)
        return;
    // Notebook pages are created on demand; createPage takes the 1-based number, hence index + 1.
    if (ntbNotebook->count() <= index)
        elements_->createPage(index + 1);
    ntbNotebook->setCurrentIndex(index);
}

// ---- selecting ------------------------------------------------------------------------------

void TPagesAndTabs::advTabSetClick()
{
    // The rename and any special mode end before the page changes, so they apply to the page they
    // were started on.
    RenameFinished();
    state_.clearActiveElements();
    state_.leaveSpecialModes();
    const int tab = selectedTab();
    if (tab < 0 || tab >= numberOfPages())
        return;
    showNotebookPage(tabToPage[size_t(tab)]);
    // Only the position changes, to tab + 1, and silently, so ScrollBarChange is not triggered by
    // it.
    setScrollBar(scbScrollBar->minimum(), scbScrollBar->maximum(), tab + 1);
    emit pageShown(tab + 1);
    emit refreshCategoryButtons();
    lastSelectionWasPage = true;
}

void TPagesAndTabs::AdvTabSetChange()
{
    RenameFinished();
}

void TPagesAndTabs::selectTab(int tab)
{
    if (tab < 0 || tab >= AdvTabSet->count())
        return;
    // Selecting the tab that is already selected would not signal a change, so the click handler
    // runs directly to resync the page.
    if (selectedTab() == tab)
        advTabSetClick();
    else
        AdvTabSet->setSelectedIndex(tab);
}

void TPagesAndTabs::advTabSetMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, QPoint pos, bool doubleClick)
{
    const int tab = selectedTab();
    // A double click on a valid selected tab opens the rename editor and skips the menu handling.
    if (doubleClick) {
        if (tab >= 0 && tab < numberOfPages())
            renamePage();
        return;
    }
    if (button != Qt::RightButton)
        return;
    // The menu opens only for a tab under the pointer.
    AdvTabSet->setAutoPopup(false);
    if (tab < 0) {
        // With nothing selected, a right click selects the first tab and shows no menu.
        AdvTabSet->setSelectedIndex(0);
        return;
    }
    const int hit = AdvTabSet->tabAt(pos);
    if (hit >= 0 && hit < numberOfPages()) {
        AdvTabSet->setSelectedIndex(hit);
        // The menu is re-enabled only when the pointer is over a real page tab, which that click
        // also selects.
        AdvTabSet->setAutoPopup(true);
    }
}

void TPagesAndTabs::advTabSetMouseUp()
{
    emit searchBoxChanged();
    lastSelectionWasPage = true;
}

void TPagesAndTabs::ScrollBarChange()
{
    elements_->runGuarded(QStringLiteral("ScrollBarChange"), [this] {
        const int position = scbScrollBar->value();
        // A position equal to the selected tab's, or a single page, changes nothing.
        if (position == selectedTab() + 1 || numberOfPages() <= 1)
            return;
        AdvTabSet->setSelectedIndex(position - 1);
        if (const int page = shownPage(); page > 0)
            showNotebookPage(page - 1);
        emit refreshCategoryButtons();
    });
}

// ---- counting -------------------------------------------------------------------------------

bool TPagesAndTabs::setNumberOfPagesAndTabs(int count)
{
    // Counts outside 1..MAX_PAGES are reported and leave the tabs and the stored count unchanged.
    if (count < 1 || count > MAX_PAGES) {
        elements_->error(QStringLiteral("Error! Invalid Page Number!"));
        return false;
    }
    // Stored first, because the icons and the bar read numberOfPages.
    elements_->numberOfPages = count;
    activateOrDeactivatePageIcons();
    // The old position is clamped into the new range: tab 4 selected with a new count of 3 gives
    // position 3.
    setScrollBar(1, count, std::clamp(selectedTab() + 1, 1, count));
    // Recorded before tabs are removed, because removing the selected tab can move the selection.
    const int before = selectedTab();
    elements_->runGuarded(QStringLiteral("add tabs"), [&] {
        while (AdvTabSet->count() < count)
            AdvTabSet->addTab();
    });
    elements_->runGuarded(QStringLiteral("del tabs"), [&] {
        while (AdvTabSet->count() > count)
            AdvTabSet->removeTab(AdvTabSet->count() - 1);
    });
    // Whatever the selection is now, the shown page, the scroll bar and actualPage follow it.
    if (selectedTab() < 0)
        AdvTabSet->setSelectedIndex(0);
    else if (selectedTab() != before)
        advTabSetClick();
    return true;
}

void TPagesAndTabs::clearAllPageNames()
{
    // Bounded by both the page count and the strip's tab count.
    for (int tab = 0; tab < numberOfPages() && tab < AdvTabSet->count(); ++tab)
        AdvTabSet->setTabCaption(tab, QStringLiteral("-"));
}

void TPagesAndTabs::activateOrDeactivatePageIcons()
{
    const int count = numberOfPages();
    if (count < 1) {
        elements_->error(QStringLiteral("Error! Invalid Page Number!"));
        return;
    }
    // Exactly one of each pair is visible: at 50 pages the inactive new icon shows, and at 1 page
    // the inactive delete icon shows.
    imgNewTab->setVisible(count < MAX_PAGES);
    imgNewTabDeactivated->setVisible(count >= MAX_PAGES);
    imgDeleteTab->setVisible(count >= 2);
    imgDeleteTabDeactivated->setVisible(count < 2);
}
