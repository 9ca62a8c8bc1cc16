// The page commands that the main window's keys (and later its menus) run.
#include "pages/PagesAndTabs.h"

#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowState.h"
#include "pages/PageTable.h"
#include "platform/TabStrip.h"

#include <QLineEdit>
#include <QScrollBar>

void TPagesAndTabs::cancelRename()
{
    // The editor text is reset to the current name before finishing. For a page, RenameFinished
    // then sees the text equal to the caption and renames nothing. A tab index that is no longer
    // valid is left untouched.
    if (renameTag_ == RENAME_PAGE && renamedTabIndex >= 0 && renamedTabIndex < AdvTabSet->count())
        edtRename->setText(AdvTabSet->tabCaption(renamedTabIndex));
    else if (renameTag_ == RENAME_CATEGORY)
        edtRename->setText(host_.renamedCategoryCaption());
    RenameFinished();
}

void TPagesAndTabs::showNeighbourPage(int step)
{
    // The scroll bar's value is the 1-based tab position, so value 3 with step -1 asks for
    // position 2. Positions outside 1..numberOfPages, or a single page, leave the bar as it is.
    const int position = scbScrollBar->value() + step;
    if (numberOfPages() > 1 && position >= 1 && position <= numberOfPages())
        scbScrollBar->setValue(position); // the bar's change shows the page
    // Set even when the bar did not move.
    lastSelectionWasPage = true;
}

void TPagesAndTabs::registerCommands(TCommandRegistry& commands)
{
    // Entries with a caption are shown as menu items; the last four are key-only commands with no
    // text.
    commands.add({
        {QStringLiteral("mnuInsertPageClick"), QStringLiteral("&Insert New Page")},
        {QStringLiteral("mnuDeletePageClick"), QStringLiteral("&Delete Page")},
        {QStringLiteral("mnuMovePageLeftClick"), QStringLiteral("Move &Left")},
        {QStringLiteral("mnuMovePageRightClick"), QStringLiteral("Move &Right")},
        {QStringLiteral("mnuRenamePageClick"), QStringLiteral("Re&name")},
        {QStringLiteral("showPreviousPage")},
        {QStringLiteral("showNextPage")},
        {QStringLiteral("cancelRename")},
    });
    // An open rename is applied first, so its caption lands on the tab it was opened for before
    // the insert shifts tabs.
    commands.attach(QStringLiteral("mnuInsertPageClick"), this, [this] {
        RenameFinished();
        InsertPage();
    });
    // The rename is finished before the delete moves captions between tabs.
    commands.attach(QStringLiteral("mnuDeletePageClick"), this, [this] {
        RenameFinished();
        mnuDeletePageClick();
    });
    commands.attach(QStringLiteral("mnuMovePageLeftClick"), this, [this] {
        mnuMovePageLeftClick();
        lastSelectionWasPage = true;
    });
    commands.attach(QStringLiteral("mnuMovePageRightClick"), this, [this] {
        mnuMovePageRightClick();
        lastSelectionWasPage = true;
    });
    commands.attach(QStringLiteral("mnuRenamePageClick"), this, [this] { mnuRenamePageClick(); });
    commands.attach(QStringLiteral("showPreviousPage"), this, [this] { showNeighbourPage(-1); });
    commands.attach(QStringLiteral("showNextPage"), this, [this] { showNeighbourPage(1); });
    commands.attach(QStringLiteral("cancelRename"), this, [this] { cancelRename(); });
    // The menus' items of other areas run those areas' commands, and name them (a key an item shows is
    // its command's).
    for (const auto& [item, command] : {std::pair{mnuCopyPage, "CopyPage"},
             std::pair{mnuPastePage, "mnuPastePageClick"}, std::pair{mnuPrintPageColor, "mnuPrintPageColorClick"},
             std::pair{mnuPrintPageGreyscale, "mnuPrintPageGreyscaleClick"},
             std::pair{mnuFreeformDesign, "mnuFreeformModeStartClick"}, std::pair{mnuPageDesign, "mnuPageDesignClick"},
             std::pair{mnuFreeformDesignNotebook, "mnuFreeformModeStartClick"},
             std::pair{mnuPageDesignNotebook, "mnuPageDesignClick"}}) {
        // The item's data holds its command name, which links a key shown on the item to that
        // command.
        item->setData(QString::fromLatin1(command));
        connect(item, &QAction::triggered, this,
            [&commands, name = QString::fromLatin1(command)] { commands.trigger(name); });
    }
    // Re-evaluated by the registry: insert needs room below MAX_PAGES and no maximize mode, delete
    // needs at least two pages, and cancelRename is only enabled while the editor is shown.
    commands.addStateRule([this, &commands] {
        const bool maximized = state_.maximizeModeOn();
        commands.setEnabled(QStringLiteral("mnuInsertPageClick"), !maximized && numberOfPages() < MAX_PAGES);
        commands.setEnabled(QStringLiteral("mnuDeletePageClick"), !maximized && numberOfPages() > 1);
        commands.setEnabled(QStringLiteral("cancelRename"), !edtRename->isHidden());
    });
}
