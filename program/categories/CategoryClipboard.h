#pragma once
// Copying and pasting whole categories and single pages through the system clipboard, and pasting
// plain text into the active element. The main window embeds one instance and connects the hooks.
#include "pages/TextFieldControl.h"
#include "shared/LoadSaveColumn.h"

#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QWidget;
class TCategoryStore;

// Services of the main window, the category bar and the column files. Empty hooks do nothing; a
// lock hook that is empty is granted; element hooks that are empty give nullptr.
struct TCategoryClipboardHooks {
    // Category bar.
    std::function<void()> selectPopupCategory;           // as a click on the button whose menu opened
    std::function<QString()> getCategoryColorAsString;    // empty: "NORMAL"
    std::function<void()> refreshColumns;
    // Column files of the shown column.
    std::function<bool()> lockBoth;                       // column and category; empty: the category lock
    std::function<bool()> lockColumn;
    std::function<void()> UNlockColumnAndSave;
    std::function<void()> UNlockColumnKeineAenderung;
    std::function<void(const TCategory& category)> setCurrentCategory; // the shown button's entry
    std::function<void(const QString& name)> setCurrentCategoryName;   // keeps its colour
    // The inline rename editor's text while it is open.
    std::function<std::optional<QString>()> openRenameText;
    // Main window.
    std::function<void()> leaveSpecialModes;
    std::function<QWidget*()> popupElement;               // the element the text menu opened on last
    std::function<TTextFieldControl*()> activeTextField;
    std::function<QLineEdit*()> activeEditLine;
};

class TCategoryClipboard {
public:
    explicit TCategoryClipboard(TCategoryStore& store);

    TCategoryClipboardHooks hooks;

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
    void mnuRueckgaengigClick();  // "undo"
    void mnuAusschneidenClick();  // "cut"
    void mnuKopierenClick();      // "copy"
    void mnuPastePlainTextClick() { tbnPasteTextOnlyClick(); }
    void tbnPasteTextOnlyClick();

    void PasteCategory();
    void CopyPage();
    void PastePage();

private:
    bool lockBoth();
    void showPageMaximum();
    void renameUnnamedCategory(const QString& pageName);
    bool writeCategoryFile(const QStringList& lines);

    TCategoryStore& store_;
};
