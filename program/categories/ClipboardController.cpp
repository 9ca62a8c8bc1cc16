/*
 * Connects the category clipboard to the rest of the main window. The controller owns a
 * TCategoryClipboard that it creates with itself as the clipboard's host, and it answers the host
 * calls by forwarding them to the category bar, the column files and the rename editor. At
 * construction it registers the clipboard commands, and each attached lambda calls straight into
 * the clipboard. Ctrl+V's command checks for a category before a page.
 */
#include "categories/ClipboardController.h"

#include "categories/CategoryClipboard.h"
#include "categories/CategoryStore.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/KeyTable.h"
#include "mainwindow/MainWindowState.h"
#include "pages/PagesAndTabs.h"
#include "shell/CategoryBar.h"
#include "shell/ColumnFiles.h"

#include <QLineEdit>

TClipboardController::TClipboardController(QObject* parent, TCommandRegistry& commands, TMainWindowState& state,
    TCategoryStore& store, TColumnFiles& columns, TCategoryBar& categoryBar, TPagesAndTabs& pages)
    : QObject(parent)
    , commands_(commands)
    , state_(state)
    , columns_(columns)
    , categoryBar_(categoryBar)
    , pages_(pages)
    , clipboard_(std::make_unique<TCategoryClipboard>(static_cast<TCategoryClipboardHost&>(*this), store, state))
{
    // Runs after clipboard_ exists, because the lambdas capture its raw pointer.
    registerCommands();
}

TClipboardController::~TClipboardController() = default;

void TClipboardController::selectPopupCategory()
{
    // Does nothing without a popup button; otherwise it selects that category through the same
    // handler a click on its button uses.
    if (categoryBar_.popupButton)
        categoryBar_.btnCategoryClick(categoryBar_.popupButton);
}

QString TClipboardController::getCategoryColorAsString() const
{
    return categoryBar_.getCategoryColorAsString();
}

void TClipboardController::refreshColumns()
{
    categoryBar_.refreshColumns();
    categoryBar_.makeOnlyNamedCategoriesVisual();
}

bool TClipboardController::lockBoth()
{
    return columns_.lockBoth();
}

bool TClipboardController::lockColumn()
{
    return columns_.lockColumn();
}

void TClipboardController::UNlockColumnAndSave()
{
    columns_.UNlockColumnAndSave();
}

void TClipboardController::UNlockColumnKeineAenderung()
{
    columns_.UNlockColumnKeineAenderung();
}

void TClipboardController::setCurrentCategory(const TCategory& category)
{
    // Writes into the column data at the shown column and the bar's actualCategory index.
    columns_.category(categoryBar_.shownColumn(), categoryBar_.actualCategory) = category;
}

void TClipboardController::setCurrentCategoryName(const QString& name)
{
    columns_.category(categoryBar_.shownColumn(), categoryBar_.actualCategory).categoryName = name;
}

std::optional<QString> TClipboardController::openRenameText() const
{
    // A hidden editor gives nullopt, so an open editor with no text still answers with an empty
    // string.
    if (pages_.edtRename->isHidden())
        return std::nullopt;
    return pages_.edtRename->text();
}

void TClipboardController::pasteCategoryOrPage()
{
    // The category check comes first; with neither on the clipboard nothing is pasted here.
    if (TCategoryClipboard::isCorvellumCategoryInClipboard()) {
        // Special modes end before a category paste; the page path leaves this to mnuPasteClick.
        state_.leaveSpecialModes();
        clipboard_->PasteCategory();
    } else if (TCategoryClipboard::isCorvellumPageInClipboard()) {
        // mnuPasteClick shows the page maximum, or ends the editing modes and pastes the page.
        clipboard_->mnuPasteClick();
    }
}

void TClipboardController::registerCommands()
{
    TCommandRegistry& commands = commands_;
    // The raw pointer stays valid while this controller owns clipboard_.
    TCategoryClipboard* c = clipboard_.get();
    commands.add({
        {QStringLiteral("mnuRueckgaengigClick"), QStringLiteral("&Undo"), QStringLiteral("Ctrl+Z")},
        {QStringLiteral("mnuAusschneidenClick"), QStringLiteral("&Cut"), QStringLiteral("Ctrl+X")},
        {QStringLiteral("mnuKopierenClick"), QStringLiteral("C&opy"), QStringLiteral("Ctrl+C")},
        {QStringLiteral("mnuPasteClick"), QStringLiteral("&Paste"), QStringLiteral("Ctrl+V")},
        {QStringLiteral("mnuPastePlainTextClick"), QStringLiteral("Paste (&Text only)")},
        {QStringLiteral("tbnPasteTextOnlyClick"), QStringLiteral("Paste (&Text only)"), QStringLiteral("Ctrl+Shift+V"),
            QStringLiteral("Paste as text only [CTRL + SHIFT + V]")},
        {QStringLiteral("CopyPage"), QStringLiteral("Copy"), QStringLiteral("Ctrl+Shift+C")},
        {QStringLiteral("PasteCategoryOrPage"), QStringLiteral("&Paste"), QStringLiteral("Ctrl+V")},
        {QStringLiteral("mnuCopyCategoryClick"), QStringLiteral("Copy")},
        {QStringLiteral("mnuPasteCategoryClick"), QStringLiteral("Paste")}, // the category popup's Paste
    });
    commands.attach(QStringLiteral("mnuRueckgaengigClick"), this, [c] { c->mnuRueckgaengigClick(); });
    commands.attach(QStringLiteral("mnuAusschneidenClick"), this, [c] { c->mnuAusschneidenClick(); });
    commands.attach(QStringLiteral("mnuKopierenClick"), this, [c] { c->mnuKopierenClick(); });
    commands.attach(QStringLiteral("mnuPasteClick"), this, [c] { c->mnuPasteClick(); });
    commands.attach(QStringLiteral("mnuPastePlainTextClick"), this, [c] { c->mnuPastePlainTextClick(); });
    commands.attach(QStringLiteral("tbnPasteTextOnlyClick"), this, [c] { c->tbnPasteTextOnlyClick(); });
    commands.attach(QStringLiteral("CopyPage"), this, [this, c] {
        // Leaves the special modes before the page is copied.
        state_.leaveSpecialModes();
        c->CopyPage();
    });
    commands.attach(QStringLiteral("PasteCategoryOrPage"), this, [this] { pasteCategoryOrPage(); });
    // Registered apart from the list above, with its own attach.
    commands.add({QStringLiteral("mnuPastePageClick"), QStringLiteral("Paste")}); // the pages menu's item
    commands.attach(QStringLiteral("mnuPastePageClick"), this, [c] { c->mnuPastePageClick(); });
    commands.attach(QStringLiteral("mnuCopyCategoryClick"), this, [c] { c->mnuCopyCategoryClick(); });
    // The category popup's Paste runs the same mnuPasteClick as the element's Paste.
    commands.attach(QStringLiteral("mnuPasteCategoryClick"), this, [c] { c->mnuPasteClick(); });
}
