/*
 * Builds the main menu and the two tool bars from static tables that pair item names with command
 * names of the registry. The constructor first registers the pending rows, then fills the menu,
 * keeping each item by name and in table order, then fills both bars through fillBar, and finally
 * sets up the two pictures that switch the bars. The rest of the window finds items by name
 * through menuItem and toolBarItem, and showGermanTwins swaps which set of text tool buttons is
 * visible. If a table names a command the registry cannot find, construction throws
 * std::logic_error.
 */
#include "shell/CommandSurface.h"

#include "mainwindow/CommandRegistry.h"
#include "shell/CategoryBar.h"
#include "shell/ToolBarIcons.h"
#include "shell/ToolBarRow.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <stdexcept>

namespace {

// The button sizes handed to each TToolBarRow. Against the bar heights in the comments, this
// leaves 4 pixels around the big buttons (44 - 40) and 2 around the small ones (28 - 26).
constexpr int BIG_BUTTON = 40;   // the big bar is 44 pixels high
constexpr int SMALL_BUTTON = 26; // the small one 28

using E = TToolBarEntry;

// Rows of commands that other areas own, with the texts the menu and the bars show until they add them.
// A command added already keeps its own row.
const TCommand pendingRows[] = {
    {"mnuFindClick", "&Find", "F4"},
    {"StartSearchClick", "Find &Next", "F3", "Search for the word in the box [F3] or continue search [F4]"},
    {"cbtSaveButtonClick", "&Save", "Ctrl+S", "Save [CTRL + S]"},
    {"tbnReminderOnClick", "Appointments", "F8", "Open the reminder [F8]"},
    {"tbnCalendarclick", "Calendar", "F7", "Open the calendar [F7]"},
    {"mnuFreeformModeStartClick", "Freeform Design", "F5", "Start the Freeform Mode [F5]"},
    {"mnuBackupClick", "&Backup Now", "F9", "Backup Corvellum database [F9]"},
    {"mnuShowPrintPreviewClick", "&Print Preview", "F6", "Show print preview [F6]"},
    {"tbnConfigsClick", "&Configuration", "F10"},
    {"mnuSkinClick", "&Skins", {}, "Select a new skin"},
    {"tbnFeldVergroessernClick", "View full page", "Ctrl+Space", "View active field in full Page view [CTRL + Space]"},
    {"mnuMinimizeFieldClick", "Minimize from full page", "Ctrl+Space",
        "Minimize back from full Page view  [CTRL + Space]"},
    {"imgLogoShowAboutClick", "&About", {}, "About Corvellum"},
    {"tbnUndoClick", "&Undo", {}, "Undo changes [CTRL +Z]"},
    {"tbnRedoClick", "&Redo", {}, "Redo changes"},
    {"tbnCutClick", "Cu&t", {}, "Cut selection [CTRL + X]"},
    {"tbnCopyClick", "&Copy", {}, "Copy selection [CTRL + C]"},
    {"tbnPasteClick", "&Paste", {}, "Paste from clipboard [CTRL + V]"},
    {"tbnPasteTextOnlyClick", "Paste as &text only", {}, "Paste as text only [CTRL + SHIFT + V]"},
    {"tbnNormalizeClick", "&Normalize", {}, "Restore standard font [CTRL + N]"},
    {"tbnCopyFormatClick", "Copy &format", {}, "Transfer Format from selected text to other text"},
    {"tbnBoldClick", "&Bold", {}, "Bold [CTRL + B]"},
    {"tbnItalicClick", "&Italic", {}, "Italic [ALT + I, CTRL + K]"},
    {"tbnUnderlinedClick", "&Underline", {}, "Underline [CTRL + U]"},
    {"tbnStrikeoutClick", "&Strike", {}, "Strike out [CTRL + D]"},
    {"tbnInsertDateClick", "Insert &date", {}, "Inserts the date from the calendar into current field"},
    {"tbnInsertImageClick", "Insert &image", {}, "Inserts an image into the current field"},
    {"tbnLeftIndentClick", "&Left", {}, "Left justify text"},
    {"tbnCenterClick", "&Center", {}, "Center text"},
    {"tbnBulletsClick", "&Bullets", {}, "Insert Bullets [CTRL + SHIFT + L]"},
    {"tbnIndentClick", "&Indent", {}, "Indent [CTRL + TAB]"},
    {"tbnUnIndentClick", "&Unindent", {}, "Unindent [CTRL + SHIFT + TAB]"},
    {"tbnFontBiggerClick", "Font &bigger", {}, "Increase font [CTRL + +]"},
    {"tbnFontSmallerClick", "Font &smaller", {}, "Decrease Font [CTRL + -]"},
    {"tbnSortClick", "S&ort", {}, "Sort alphabetical"},
    {"tbnSelectAllClick", "Select &all", {}, "Select all [CTRL + A]"},
};

} // namespace

// The table order is the menu order. An entry with a null command is a separator, and its item
// name becomes the separator action's object name so that menuItem can find it.
const std::vector<TMainMenuEntry>& mainMenuEntries()
{
    // A function-local static is built on the first call only. The returned reference stays valid
    // until the program ends, so callers may keep it.
    static const std::vector<TMainMenuEntry> entries = {
        {"mnuStayOnTop", "mnuStayOnTopClick"},
        {"mnuSeperator3", nullptr},
        {"mnuOnlineHelp", "mnuOnlineHelpClick"},
        {"mnuAbout", "imgLogoShowAboutClick"},
        {"mnuSeperator4", nullptr},
        {"mnuFind", "mnuFindClick"},
        {"mnuFindNext", "StartSearchClick"},
        {"mnuSeperator8", nullptr},
        {"mnuTurnOnMenu", "imgMenuAufClick"},
        {"mnuTurnOffMenu", "imgMenuZuClick"},
        {"mnuSeperator27", nullptr},
        {"mnuConfiguration", "tbnConfigsClick"},
        {"mnuShowPrintPreview", "mnuShowPrintPreviewClick"},
        {"mnuBackup", "mnuBackupClick"},
        {"mnuSeperator9", nullptr},
        {"mnuMinimize", "imgMinimizeIconClick"},
        {"mnuSeperator5", nullptr},
        {"mnuExitNoSave", "ExitNoSaveClick"},
        {"mnuMainExit", "imgExitIconClick"},
    };
    return entries;
}

// tbnOpenMainMenu is the only PRESS entry. tbnSkins and the last separator carry true for
// hiddenAtDesign. tbnFind runs StartSearchClick, the same command as the menu's Find Next, not
// mnuFindClick.
const std::vector<TToolBarEntry>& bigToolBarEntries()
{
    static const std::vector<TToolBarEntry> entries = {
        {"tbnOpenMainMenu", "tbnOpenMainMenuMouseDown", E::PRESS},
        {"tbnSave", "cbtSaveButtonClick"},
        {"tbnBigToolbarSeperator1", nullptr, E::SEPARATOR},
        {"tbnReminder", "tbnReminderOnClick"},
        {"tbnCalendar", "tbnCalendarclick"},
        {"tbnBigToolbarSeperator2", nullptr, E::SEPARATOR},
        {"tbnFreeformModeStart", "mnuFreeformModeStartClick"},
        {"tbnBackup", "mnuBackupClick"},
        {"tbnPrintPreview", "mnuShowPrintPreviewClick"},
        {"tbnStayOnTop", "mnuStayOnTopClick"},
        {"tbnConfig", "tbnConfigsClick"},
        {"tbnSkins", "mnuSkinClick", E::BUTTON, true},
        {"tbnFeldVergroessern", "tbnFeldVergroessernClick"},
        {"tbnFeldVerkleinern", "mnuMinimizeFieldClick"},
        {"tbnBigToolbarSeperator3", nullptr, E::SEPARATOR},
        {"tbnHelp", "mnuOnlineHelpClick"},
        {"tbnAboutCV", "imgLogoShowAboutClick"},
        {"tbnFind", "StartSearchClick"},
        {"tbnBigToolbarSeperator4", nullptr, E::SEPARATOR, true},
    };
    return entries;
}

// Bold, Italic and Strikeout each have an English button and a hidden German TWIN that run the
// same command but carry their own hint. tbnInsertLink has no command, so it is built as an inert
// button and starts hidden.
const std::vector<TToolBarEntry>& smallToolBarEntries()
{
    static const std::vector<TToolBarEntry> entries = {
        {"tbnUndo", "tbnUndoClick"},
        {"tbnRedo", "tbnRedoClick"},
        {"tbnSmallToolbarSeperator1", nullptr, E::SEPARATOR},
        {"tbnCut", "tbnCutClick"},
        {"tbnCopy", "tbnCopyClick"},
        {"tbnPaste", "tbnPasteClick"},
        {"tbnPasteTextOnly", "tbnPasteTextOnlyClick"},
        {"tbnSmallToolbarSeperator2", nullptr, E::SEPARATOR},
        {"tbnNormalize", "tbnNormalizeClick"},
        {"tbnCopyFormat", "tbnCopyFormatClick"},
        {"tbnSmallToolbarSeperator3", nullptr, E::SEPARATOR},
        {"tbnBoldEnglish", "tbnBoldClick"},
        {"tbnBoldGerman", "tbnBoldClick", E::TWIN, true, "Fett [STRG + F]"},
        {"tbnItalicEnglish", "tbnItalicClick"},
        {"tbnItalicGerman", "tbnItalicClick", E::TWIN, true, "Kursiv [STRG + K]"},
        {"tbnUnderlined", "tbnUnderlinedClick"},
        {"tbnStrikeoutEnglish", "tbnStrikeoutClick"},
        {"tbnStrikeoutGerman", "tbnStrikeoutClick", E::TWIN, true, "Durchgestrichen [STRG + D]"},
        {"tbnSmallToolbarSeperator4", nullptr, E::SEPARATOR},
        {"tbnInsertDate", "tbnInsertDateClick"},
        {"tbnInsertImage", "tbnInsertImageClick"},
        {"tbnInsertLink", nullptr, E::INERT, true, "Inserts a link into the current field"},
        {"tbnSmallToolbarSeperator5", nullptr, E::SEPARATOR},
        {"tbnLeftIndent", "tbnLeftIndentClick"},
        {"tbnCenter", "tbnCenterClick"},
        {"tbnBullets", "tbnBulletsClick"},
        {"tbnIndent", "tbnIndentClick"},
        {"tbnUnIndent", "tbnUnIndentClick"},
        {"tbnSmallToolbarSeperator6", nullptr, E::SEPARATOR},
        {"tbnFontBigger", "tbnFontBiggerClick"},
        {"tbnFontSmaller", "tbnFontSmallerClick"},
        {"tbnSmallToolbarSeperator7", nullptr, E::SEPARATOR},
        {"tbnSort", "tbnSortClick"},
        {"tbnSelectAll", "tbnSelectAllClick"},
    };
    return entries;
}

// imgMenuAuf and imgMenuZu take pnlMenuAufZu as their parent. This works because the header
// declares pnlMenuAufZu before them, and members are initialised in declaration order. Every
// widget is parented to client or to the panel, so Qt deletes them with it.
TCommandSurface::TCommandSurface(QWidget* client, TCommandRegistry& commands)
    : pmnMainMenu(new QMenu(client))
    , tbrBigToolBar(new TToolBarRow(QStringLiteral("tbrBigToolBar"), BIG_BUTTON, client))
    , tbrSmallToolBar(new TToolBarRow(QStringLiteral("tbrSmallToolBar"), SMALL_BUTTON, client))
    , pnlMenuAufZu(new QWidget(client))
    , imgMenuAuf(new TClickImage(pnlMenuAufZu))
    , imgMenuZu(new TClickImage(pnlMenuAufZu))
{
    pmnMainMenu->setObjectName(QStringLiteral("pmnMainMenu"));
    pnlMenuAufZu->setObjectName(QStringLiteral("pnlMenuAufZu"));
    imgMenuAuf->setObjectName(QStringLiteral("imgMenuAuf"));
    imgMenuZu->setObjectName(QStringLiteral("imgMenuZu"));
    // This must come before either table is read, so that the lookups below also find an action
    // for commands whose owning area has not added them yet.
    addPendingCommands(commands);

    for (const TMainMenuEntry& entry : mainMenuEntries()) {
        const QString item = QString::fromLatin1(entry.item);
        QAction* action = nullptr;
        // The registry's own action is put into the menu. A bar button that uses the same command
        // therefore shows the same enabled state, text and shortcut.
        if (entry.command) {
            action = commands[QString::fromLatin1(entry.command)];
            if (!action)
                throw std::logic_error(std::string("main menu names no command: ") + entry.command);
            pmnMainMenu->addAction(action);
        } else {
            // addSeparator makes a new action. Naming it after the item lets menuItem return
            // separators as well.
            action = pmnMainMenu->addSeparator();
            action->setObjectName(item);
        }
        // If an item name appears twice, the map keeps only the later action, but menuOrder_ lists
        // the name twice.
        menuItems_[item] = action;
        menuOrder_ << item;
    }
    // The big bar is filled first. When a name is in both bars, toolBarItem finds the big bar's
    // item.
    fillBar(tbrBigToolBar, bigToolBarEntries(), commands);
    fillBar(tbrSmallToolBar, smallToolBarEntries(), commands);

    // The two pictures share the panel; one of them shows at a time.
    for (TClickImage* picture : {imgMenuAuf, imgMenuZu}) {
        // Both pictures have the same 12 by 72 rectangle at the panel's origin, so they overlap
        // and only the visible one can be clicked.
        picture->setGeometry(0, 0, 12, 72);
        picture->setAlignment(Qt::AlignCenter);
    }
    imgMenuAuf->setPixmap(toolBarSwitchPicture(true));
    imgMenuZu->setPixmap(toolBarSwitchPicture(false));
    // The tooltips are copied once here. A tooltip the command gets later does not reach the
    // pictures.
    imgMenuAuf->setToolTip(commands[QStringLiteral("imgMenuAufClick")]->toolTip());
    imgMenuZu->setToolTip(commands[QStringLiteral("imgMenuZuClick")]->toolTip());
    // With the registry as the context object, the connection ends when the registry is destroyed,
    // so the lambda never uses a registry reference that is no longer valid.
    QObject::connect(imgMenuAuf, &TClickImage::clicked, &commands,
        [&commands] { commands.trigger(QStringLiteral("imgMenuAufClick")); });
    QObject::connect(imgMenuZu, &TClickImage::clicked, &commands,
        [&commands] { commands.trigger(QStringLiteral("imgMenuZuClick")); });
    // Both bars are hidden until the start-up applies the user's setting.
    tbrBigToolBar->hide();
    tbrSmallToolBar->hide();
    // With the bars hidden, only imgMenuAuf, the picture that shows them, stays visible.
    imgMenuZu->hide();
}

// Every row goes to addPending. A command that its area has already added keeps its own row.
void TCommandSurface::addPendingCommands(TCommandRegistry& commands)
{
    for (const TCommand& row : pendingRows)
        commands.addPending(row);
}

// Each entry's command is looked up first, and an unknown name throws before anything is added for
// that entry. Separators and inert buttons get no action. The other kinds are built around the
// registry action.
void TCommandSurface::fillBar(TToolBarRow* bar, const std::vector<TToolBarEntry>& entries, TCommandRegistry& commands)
{
    for (const TToolBarEntry& entry : entries) {
        const QString name = QString::fromLatin1(entry.button);
        QAction* action = entry.command ? commands[QString::fromLatin1(entry.command)] : nullptr;
        if (entry.command && !action)
            throw std::logic_error(std::string("tool bar names no command: ") + entry.command);
        switch (entry.kind) {
        case E::SEPARATOR: bar->addSeparator(name); break;
        // An inert button's hint is read as Latin-1, but a twin's hint is read as UTF-8.
        case E::INERT: bar->addInertButton(name, QString::fromLatin1(entry.hint))->setIcon(toolBarIcon(name)); break;
        case E::TWIN: bar->addTwinButton(name, action, QString::fromUtf8(entry.hint)); break;
        case E::PRESS:
            // An icon already set on the action, for example by the command's owner, is kept.
            // Otherwise the bar's icon is set on the shared action, which also puts it on every
            // other item that uses this action.
            if (action->icon().isNull())
                action->setIcon(toolBarIcon(name));
            // A PRESS button is built as a twin button with the command's own tooltip and a final
            // true.
            bar->addTwinButton(name, action, action->toolTip(), true);
            break;
        case E::BUTTON:
            if (action->icon().isNull())
                action->setIcon(toolBarIcon(name));
            bar->addCommandButton(name, action);
            break;
        }
        // The item is hidden only after it exists in the bar, so setItemHidden finds it by its
        // name.
        if (entry.hiddenAtDesign)
            bar->setItemHidden(name, true);
    }
}

// Returns nullptr for a name not in the menu table. Separators are found as well as commands.
QAction* TCommandSurface::menuItem(const QString& item) const
{
    auto it = menuItems_.find(item);
    return it == menuItems_.end() ? nullptr : it->second;
}

// The names in table order, including the separators.
QStringList TCommandSurface::menuItemNames() const
{
    return menuOrder_;
}

// The big bar is searched first, then the small one. The result is nullptr when neither bar has
// the name.
QWidget* TCommandSurface::toolBarItem(const QString& name) const
{
    if (QWidget* found = tbrBigToolBar->item(name))
        return found;
    return tbrSmallToolBar->item(name);
}

// With german true, the three English buttons are hidden and their German twins shown. This
// overrides the twins' hidden-at-design state. With false, it is the reverse.
void TCommandSurface::showGermanTwins(bool german)
{
    for (const char* english : {"tbnBoldEnglish", "tbnItalicEnglish", "tbnStrikeoutEnglish"})
        tbrSmallToolBar->setItemHidden(QString::fromLatin1(english), german);
    for (const char* twin : {"tbnBoldGerman", "tbnItalicGerman", "tbnStrikeoutGerman"})
        tbrSmallToolBar->setItemHidden(QString::fromLatin1(twin), !german);
}
