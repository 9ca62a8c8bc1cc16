#include "categories/ClipboardController.h"

#include "categories/CategoryClipboard.h"
#include "categories/CategoryStore.h"
#include "mainwindow/CVMainSRC.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowState.h"
#include "pages/PagesAndTabs.h"
#include "shell/CategoryBar.h"
#include "shell/ColumnFiles.h"

#include <QLineEdit>

TClipboardController::TClipboardController(TForm1& form)
    : QObject(&form)
    , form_(form)
    , clipboard_(std::make_unique<TCategoryClipboard>(*form.store))
{
    wire();
    registerCommands();
}

TClipboardController::~TClipboardController() = default;

void TClipboardController::wire()
{
    TForm1& f = form_;
    TCategoryClipboardHooks& h = clipboard_->hooks;
    h.selectPopupCategory = [&f] {
        if (f.categoryBar->popupButton)
            f.categoryBar->btnCategoryClick(f.categoryBar->popupButton);
    };
    h.getCategoryColorAsString = [&f] { return f.categoryBar->getCategoryColorAsString(); };
    h.refreshColumns = [&f] {
        f.categoryBar->refreshColumns();
        f.categoryBar->makeOnlyNamedCategoriesVisual();
    };
    h.lockBoth = [&f] { return f.columns->lockBoth(); };
    h.lockColumn = [&f] { return f.columns->lockColumn(); };
    h.UNlockColumnAndSave = [&f] { f.columns->UNlockColumnAndSave(); };
    h.UNlockColumnKeineAenderung = [&f] { f.columns->UNlockColumnKeineAenderung(); };
    h.setCurrentCategory = [&f](const TCategory& category) {
        f.columns->category(f.categoryBar->shownColumn(), f.categoryBar->actualCategory) = category;
    };
    h.setCurrentCategoryName = [&f](const QString& name) {
        f.columns->category(f.categoryBar->shownColumn(), f.categoryBar->actualCategory).categoryName = name;
    };
    h.openRenameText = [&f]() -> std::optional<QString> {
        if (f.pages->edtRename->isHidden())
            return std::nullopt;
        return f.pages->edtRename->text();
    };
    h.leaveSpecialModes = [&f] { f.leaveSpecialModes(); };
    h.popupElement = [&f] { return f.pages->elements().popupElement(); };
    h.activeTextField = [&f] { return qobject_cast<TTextFieldControl*>(f.state->activeTextField()); };
    h.activeEditLine = [&f] { return qobject_cast<QLineEdit*>(f.state->activeEditLine()); };

    TPagesHooks& p = f.pages->hooks;
    p.copyPage = [this] { clipboard_->mnuCopyPageClick(); };
    p.pastePage = [this] { clipboard_->mnuPastePageClick(); };
    p.isPageInClipboard = [] { return TCategoryClipboard::isCorvellumPageInClipboard(); };
}

void TClipboardController::pasteCategoryOrPage()
{
    if (TCategoryClipboard::isCorvellumCategoryInClipboard()) {
        form_.leaveSpecialModes();
        clipboard_->PasteCategory();
    } else if (TCategoryClipboard::isCorvellumPageInClipboard()) {
        // mnuPasteClick shows the page maximum, or ends the special modes and pastes the page.
        clipboard_->mnuPasteClick();
    }
}

void TClipboardController::registerCommands()
{
    TCommandRegistry& commands = *form_.commands;
    TCategoryClipboard* c = clipboard_.get();
    commands.add({
        {QStringLiteral("mnuRueckgaengigClick"), QStringLiteral("&Undo"), QStringLiteral("Ctrl+Z")},
        {QStringLiteral("mnuAusschneidenClick"), QStringLiteral("&Cut"), QStringLiteral("Ctrl + X")},
        {QStringLiteral("mnuKopierenClick"), QStringLiteral("C&opy"), QStringLiteral("Ctrl+C")},
        {QStringLiteral("mnuPasteClick"), QStringLiteral("&Paste"), QStringLiteral("Ctrl+P")},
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
        form_.leaveSpecialModes();
        c->CopyPage();
    });
    commands.attach(QStringLiteral("PasteCategoryOrPage"), this, [this] { pasteCategoryOrPage(); });
    commands.attach(QStringLiteral("mnuCopyCategoryClick"), this, [c] { c->mnuCopyCategoryClick(); });
    commands.attach(QStringLiteral("mnuPasteCategoryClick"), this, [c] { c->mnuPasteClick(); });
    // Without a category or a page on the clipboard, Ctrl+V goes on to the focused control.
    commands.addStateRule([&commands] {
        commands.setEnabled(
            QStringLiteral("PasteCategoryOrPage"), TCategoryClipboard::isCorvellumCategoryOrPageInClipboard());
    });

    form_.keys.add({
        {Qt::CTRL | Qt::SHIFT | Qt::Key_C, QStringLiteral("CopyPage"), TKeyGroup::NotStarting},
        {Qt::CTRL | Qt::Key_V, QStringLiteral("PasteCategoryOrPage"), TKeyGroup::NotStarting},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_V, QStringLiteral("tbnPasteTextOnlyClick"), TKeyGroup::NotStarting},
    });
}
