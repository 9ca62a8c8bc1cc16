#pragma once
// Copying and pasting whole categories and single pages through the system clipboard, and pasting
// plain text into the active element. The clipboard controller creates one and is its host.
#include "shared/LoadSaveColumn.h"

#include <QString>
#include <optional>

class QWidget;
class TCategoryStore;
class TMainWindowState;

// What the clipboard commands need of the category bar and the column files of the shown column.
class TCategoryClipboardHost {
public:
    // As a click on the category button whose menu opened.
    virtual void selectPopupCategory() = 0;
    // The shown category's colour as its clipboard header names it ("NORMAL", "RED"...).
    virtual QString getCategoryColorAsString() const = 0;
    // Shows the column's names and colours again.
    virtual void refreshColumns() = 0;
    // Locks of the column file and the category; false: another copy holds one (reported).
    virtual bool lockBoth() = 0;
    virtual bool lockColumn() = 0;
    virtual void UNlockColumnAndSave() = 0;
    virtual void UNlockColumnKeineAenderung() = 0; // unlock without change ("keine Aenderung": no change)
    // The shown button's entry in the column: all of it, or only its name (keeping its colour).
    virtual void setCurrentCategory(const TCategory& category) = 0;
    virtual void setCurrentCategoryName(const QString& name) = 0;
    // The inline rename editor's text while it is open.
    virtual std::optional<QString> openRenameText() const = 0;

protected:
    ~TCategoryClipboardHost() = default;
};

class TCategoryClipboard {
public:
    // state: the element that had the focus last, and leaving the editing modes before a page is pasted.
    TCategoryClipboard(TCategoryClipboardHost& host, TCategoryStore& store, TMainWindowState& state);

    // Detection; a clipboard that cannot be read holds neither.
    static bool isCorvellumCategoryInClipboard();
    static bool isCorvellumPageInClipboard();
    static bool isCorvellumCategoryOrPageInClipboard();
    // Text that is neither a category nor a page (the plain-text paste of the text menu).
    static bool isPlainTextInClipboard();

    // Commands of the category, pages and text menus.
    void mnuCopyCategoryClick();
    void mnuPasteClick();
    void mnuCopyPageClick() { CopyPage(); }
    void mnuPastePageClick() { PastePage(); }
    void mnuRueckgaengigClick(); // "undo"
    void mnuAusschneidenClick(); // "cut"
    void mnuKopierenClick();     // "copy"
    void mnuPastePlainTextClick() { tbnPasteTextOnlyClick(); }
    void tbnPasteTextOnlyClick();

    void PasteCategory();
    void CopyPage();
    void PastePage();

private:
    // The element the text menu opened on last.
    QWidget* popupElement() const;
    void showPageMaximum();
    void renameUnnamedCategory(const QString& pageName);
    bool writeCategoryFile(const QStringList& lines);

    TCategoryClipboardHost& host_;
    TCategoryStore& store_;
    TMainWindowState& state_;
};
