// The popup menu of the page tabs.
#include "pages/PagesAndTabs.h"

#include "mainwindow/MainWindowState.h"

#include <QMenu>

// Builds the tab strip's popup menu and refreshes it on each opening. Every item gets an object
// name equal to its field's name. Only rename, insert, delete and the two moves are connected to
// this class here. pmnPagesMenuOnPopup recomputes each item's enabled state from freeform mode,
// maximize mode, the selected tab and the page count, so the menu always reflects the moment it
// opens.
void TPagesAndTabs::buildMenu()
{
    pmnPagesMenu->setObjectName(QStringLiteral("pmnPagesMenu"));
    // Adds the caption to pmnPagesMenu in call order and returns the action, so the separators
    // between calls group the items.
    auto item = [this](const char* name, const QString& caption) {
        QAction* action = pmnPagesMenu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    mnuRenamePage = item("mnuRenamePage", QStringLiteral("Re&name"));
    mnuInsertPage = item("mnuInsertPage", QStringLiteral("&Insert New Page"));
    mnuCopyPage = item("mnuCopyPage", QStringLiteral("Copy"));
    mnuPastePage = item("mnuPastePage", QStringLiteral("Paste"));
    mnuDeletePage = item("mnuDeletePage", QStringLiteral("&Delete Page"));
    pmnPagesMenu->addSeparator();
    mnuMovePageLeft = item("mnuMovePageLeft", QStringLiteral("Move &Left"));
    mnuMovePageRight = item("mnuMovePageRight", QStringLiteral("Move &Right"));
    pmnPagesMenu->addSeparator();
    mnuPrintPageColor = item("mnuPrintPageColor", QStringLiteral("&Print Page (Color)"));
    mnuPrintPageGreyscale = item("mnuPrintPageGreyscale", QStringLiteral("Print Page (&Greyscale)"));
    pmnPagesMenu->addSeparator();
    // F5 as text only: the main window's keys handle F5 itself.
    mnuFreeformDesign = item("mnuFreeformDesign", QStringLiteral("Freeform Design\tF5"));
    mnuPageDesign = item("mnuPageDesign", QStringLiteral("Page &Design"));

    // The states are recomputed every time the menu is about to show, not when the pages change.
    connect(pmnPagesMenu, &QMenu::aboutToShow, this, &TPagesAndTabs::pmnPagesMenuOnPopup);
    connect(mnuRenamePage, &QAction::triggered, this, &TPagesAndTabs::mnuRenamePageClick);
    connect(mnuInsertPage, &QAction::triggered, this, &TPagesAndTabs::InsertPage);
    connect(mnuDeletePage, &QAction::triggered, this, &TPagesAndTabs::mnuDeletePageClick);
    connect(mnuMovePageLeft, &QAction::triggered, this, &TPagesAndTabs::mnuMovePageLeftClick);
    connect(mnuMovePageRight, &QAction::triggered, this, &TPagesAndTabs::mnuMovePageRightClick);
}

void TPagesAndTabs::pmnPagesMenuOnPopup()
{
    const bool freeform = state_.freeformModeOn();
    const bool maximized = state_.maximizeModeOn();
    const int tab = selectedTab();
    const int count = numberOfPages();
    mnuRenamePage->setEnabled(!freeform);
    // Inserting stops at MAX_PAGES, so at that count both Insert and Paste are off.
    mnuInsertPage->setEnabled(!freeform && !maximized && count < MAX_PAGES);
    mnuCopyPage->setEnabled(!freeform && !maximized);
    // Paste takes over every condition of Insert and also needs a page of this program waiting in
    // the clipboard.
    mnuPastePage->setEnabled(mnuInsertPage->isEnabled() && host_.isPageInClipboard());
    // At least two pages are needed, so the last remaining page cannot be deleted.
    mnuDeletePage->setEnabled(!freeform && count > 1 && !maximized);
    // With 3 pages, tab 0 disables Move Left and tab 2 disables Move Right.
    mnuMovePageLeft->setEnabled(!freeform && tab > 0);
    mnuMovePageRight->setEnabled(!freeform && tab < count - 1);
    mnuPrintPageColor->setEnabled(!freeform);
    mnuPrintPageGreyscale->setEnabled(!freeform);
    mnuFreeformDesign->setEnabled(!freeform && !maximized);
    mnuPageDesign->setEnabled(!freeform && !maximized);
}
