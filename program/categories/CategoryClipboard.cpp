/*
 * Moves categories, pages and plain text between the main window and the system clipboard. Copying
 * saves the category first and writes a tagged text built from the category file or from one
 * page's serialized block. Pasting tests the tag again, takes the host's or store's locks and then
 * writes a new category file or fills a new or empty page; a page is parsed before anything
 * changes. Every detection reads the clipboard anew, so the text may change between a check and a
 * paste. Undo, cut, copy and plain paste go to the element popupElement returns.
 */
#include "categories/CategoryClipboard.h"

#include "categories/CategoryClipboardText.h"
#include "categories/CategoryFileReader.h"
#include "categories/CategoryFileWriter.h"
#include "categories/CategoryStore.h"
#include "categories/CategoryWidgets.h"
#include "categories/TextCaret.h"
#include "pages/DesignTables.h"
#include "mainwindow/MainWindowState.h"
#include "pages/PagesAndTabs.h"
#include "pages/TextFieldControl.h"
#include "platform/AnsiText.h"
#include "platform/Clipboard.h"
#include "platform/FileSystem.h"
#include "platform/TabStrip.h"
#include "shared/ZoomHelper.h"
#include "shell/MessageRoutines.h"

#include <QLineEdit>
#include <QTextEdit>

namespace {

QString reportRequest()
{
    // Appended to the paste error messages, asking for a report.
    return QStringLiteral("\r\nPlease report the bug to the Corvellum team at:\r\n")
        + QString::fromUtf16(CORVELLUM_SUPPORT_ADDRESS) + QStringLiteral("    Thank you!");
}

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// A title or description line holds one line.
QString asOneLine(QString text)
{
    // "\r\n" goes first so a Windows line break becomes one space, not two: "a\r\nb" gives "a b".
    text.replace(QLatin1StringView("\r\n"), QLatin1StringView(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// Runs a platform edit operation on a text field or on a title or description line.
template <class OnField, class OnLine> void editOperation(QWidget* element, OnField onField, OnLine onLine)
{
    // Any other widget, or null, is ignored, as qobject_cast yields null for both.
    if (auto* field = qobject_cast<QTextEdit*>(element))
        onField(*field);
    else if (auto* line = qobject_cast<QLineEdit*>(element))
        onLine(*line);
}

} // namespace

TCategoryClipboard::TCategoryClipboard(TCategoryClipboardHost& host, TCategoryStore& store, TMainWindowState& state)
    : host_(host)
    , store_(store)
    , state_(state)
{
}

// ---- detection ---------------------------------------------------------------------------------

bool TCategoryClipboard::isCorvellumCategoryInClipboard()
{
    // No clipboard text gives false in every check, isPlainTextInClipboard included.
    const std::optional<QString> text = platform::clipboardText();
    return text && textHoldsCategory(*text);
}

bool TCategoryClipboard::isCorvellumPageInClipboard()
{
    const std::optional<QString> text = platform::clipboardText();
    return text && textHoldsPage(*text);
}

bool TCategoryClipboard::isCorvellumCategoryOrPageInClipboard()
{
    const std::optional<QString> text = platform::clipboardText();
    return text && (textHoldsCategory(*text) || textHoldsPage(*text));
}

bool TCategoryClipboard::isPlainTextInClipboard()
{
    const std::optional<QString> text = platform::clipboardText();
    return text && !textHoldsCategory(*text) && !textHoldsPage(*text);
}

// ---- categories --------------------------------------------------------------------------------

void TCategoryClipboard::mnuCopyCategoryClick()
{
    // The popup's category is selected and saved first, so the file read next holds its latest
    // edits.
    host_.selectPopupCategory();
    store_.SaveCategory();
    QStringList fileLines;
    if (!platform::readAnsiLines(store_.getCategoryFileAndPath(), fileLines)) {
        // A header without the file would paste as a damaged category.
        showGuardedException(QStringLiteral("mnuCopyCategoryClick"), QStringLiteral("Cannot read the category file"));
        return;
    }
    const QString color = host_.getCategoryColorAsString();
    // The clipboard text carries the category name, its color and the file's lines.
    if (!platform::setClipboardText(categoryClipboardText(store_.getCategoryName(), color, fileLines)))
        showGuardedException(QStringLiteral("mnuCopyCategoryClick"), QStringLiteral("Cannot open the clipboard"));
}

bool TCategoryClipboard::writeCategoryFile(const QStringList& lines)
{
    try {
        // The old file is replaced only once the new one is complete.
        const QString path = store_.getCategoryFileAndPath();
        // When unlocking fails nothing is written; an exception also yields false, which
        // PasteCategory reports.
        return store_.UNlockActualCategory() && platform::replaceFileAtomically(path, categoryFileFromClipboard(lines));
    } catch (...) {
        return false;
    }
}

void TCategoryClipboard::PasteCategory()
{
    const std::optional<QString> text = platform::clipboardText();
    // Checked again: the clipboard may have changed since any earlier check.
    if (!text || !textHoldsCategory(*text)) {
        showError(QStringLiteral("Error! The clipboard does not contain a Corvellum Category!") + reportRequest());
        return;
    }
    // When the locks cannot be taken the paste ends without a message.
    if (!host_.lockBoth())
        return;
    const QStringList lines = platform::splitLines(*text);
    // An empty category is overwritten without asking.
    if (!store_.checkIfWholeCategoryIsEmpty()) {
        const QString question = QStringLiteral("Do you want to insert the Category from the clipboard?\r\nAttention! "
                                                "The Category \"%1\"\r\nwith all pages will be overwritten!")
                                     .arg(store_.getCategoryName());
        if (!askYesNo(question)) {
            // The category lock stays: what is shown is written back at the next save.
            host_.UNlockColumnKeineAenderung();
            return;
        }
    }
    TCategoryClipboardHeader header = readCategoryClipboardHeader(lines);
    // A name from openRenameText replaces the clipboard's name; without one, the clipboard's name
    // stays.
    if (const std::optional<QString> renamed = host_.openRenameText())
        header.name = *renamed;
    // The column takes the new name and color and is saved before the category file is written.
    host_.setCurrentCategory(TCategory{header.name, header.color});
    host_.UNlockColumnAndSave();
    host_.refreshColumns();

    if (!writeCategoryFile(lines)) {
        // The old file is untouched and the shown category keeps its lock, to be saved as it is.
        showError(QStringLiteral("Error in PasteCategory: Cannot create new category file. This is - likely - an "
                                 "undiscovered bug!")
            + reportRequest());
        return;
    }
    // The changed state ends before LoadCategory shows the new file's pages.
    store_.endChangedState();
    store_.LoadCategory();
}

// ---- pages -------------------------------------------------------------------------------------

void TCategoryClipboard::showPageMaximum()
{
    // Shared by mnuPasteClick and PastePage.
    showError(QStringLiteral("It is not possible to insert a new Page\r\nThe maximum of %1 Pages has been reached.")
                  .arg(MAX_PAGES));
}

void TCategoryClipboard::mnuPasteClick()
{
    // A category is tested before a page, so text holding both markers is pasted as a category;
    // any other text goes to the popup element as a normal paste.
    if (isCorvellumCategoryInClipboard()) {
        PasteCategory();
    } else if (isCorvellumPageInClipboard()) {
        // The page limit is checked before leaving the special modes, so a refused paste leaves
        // the modes as they were.
        if (store_.pages().numberOfPages() >= MAX_PAGES) {
            showPageMaximum();
            return;
        }
        state_.leaveSpecialModes();
        PastePage();
    } else {
        editOperation(
            popupElement(), [](QTextEdit& e) { e.paste(); }, [](QLineEdit& e) { e.paste(); });
    }
}

void TCategoryClipboard::CopyPage()
{
    try {
        store_.SaveCategory();
        TPagesAndTabs& pages = store_.pages();
        const int tab = pages.selectedTab();
        QByteArray block;
        try {
            // The tab is zero-based and the page number written is tab + 1. A failure clears the
            // block, so the clipboard still gets the name with an empty block.
            writePageToStream(readPageFromTab(pages, tab), tab + 1, block);
        } catch (...) {
            block.clear();
            showGuardedException(QStringLiteral("Copy Page"));
        }
        // With no selected tab (-1) the name is empty.
        const QString name = tab >= 0 ? pages.AdvTabSet->tabCaption(tab) : QString();
        if (!platform::setClipboardText(pageClipboardText(name, block)))
            showGuardedException(QStringLiteral("mnuCopyPageClick"), QStringLiteral("Cannot open the clipboard"));
    } catch (...) {
        showGuardedException(QStringLiteral("mnuCopyPageClick"));
    }
}

void TCategoryClipboard::renameUnnamedCategory(const QString& pageName)
{
    const QString current = store_.getCategoryName();
    // Only an unnamed category takes the page's name, and only a real one: blank, "-" or the
    // current name change nothing. An unnamed category receiving page "Taxes" is renamed "Taxes".
    if (isBlank(pageName) || pageName == QStringLiteral("-") || pageName == current || !isBlank(current))
        return;
    // Through the column lock, so the new name reaches the column file.
    if (!host_.lockColumn())
        return;
    host_.setCurrentCategoryName(pageName);
    host_.UNlockColumnAndSave();
    host_.refreshColumns();
}

void TCategoryClipboard::PastePage()
{
    try {
        // The category lock comes first; a refusal ends the paste without a message.
        if (!store_.lockActualCategory())
            return;
        const std::optional<QString> text = platform::clipboardText();
        if (!text || !textHoldsPage(*text)) {
            showError(QStringLiteral("Error! The clipboard does not contain a Corvellum Page!") + reportRequest());
            return;
        }
        QStringList lines = platform::splitLines(*text);
        const QString pageName = readPageClipboardName(lines);
        // The header lines are dropped once the page name is read, so pageBlockStart searches only
        // what follows.
        lines = lines.mid(PAGE_CLIPBOARD_HEADER_LINES);

        // The block is read before anything changes, so a damaged text leaves the category as it was.
        const int start = pageBlockStart(lines);
        if (start < 0) {
            showError(QStringLiteral("Paste Error: Page not found!") + reportRequest());
            return;
        }
        TCategoryPage content;
        if (!parseCategoryPageBlock(lines, start, content)) {
            showGuardedException(QStringLiteral("PastePage"));
            return;
        }

        renameUnnamedCategory(pageName);

        TPagesAndTabs& pages = store_.pages();
        const int shown = pages.shownPage();
        // A new page is inserted unless a shown page is empty and not free-form: an empty table
        // page takes the content, while a shown free-form page always gets a new page.
        if (shown < 1 || !pages.checkIfPageIsEmpty(shown) || pages.pageTable[shown].designCode == FREEFORM) {
            // A full category cannot take a new page: the selected one is never overwritten instead.
            if (pages.numberOfPages() >= MAX_PAGES) {
                showPageMaximum();
                return;
            }
            const int before = pages.numberOfPages();
            pages.InsertPage();
            // When InsertPage added no page the paste stops; at most the category name has changed
            // by then.
            if (pages.numberOfPages() == before)
                return;
        }
        // Read again, since after InsertPage it names the new page; it is one-based, while
        // showNotebookPage takes page - 1.
        const int page = pages.shownPage();
        pages.AdvTabSet->setTabCaption(pages.selectedTab(), pageName);
        applyPageToNotebookPage(pages, page, content);
        pages.showNotebookPage(page - 1);
    } catch (...) {
        showGuardedException(QStringLiteral("PastePage"));
    }
}

QWidget* TCategoryClipboard::popupElement() const
{
    return store_.pages().elements().popupElement();
}

// ---- text --------------------------------------------------------------------------------------

void TCategoryClipboard::tbnPasteTextOnlyClick()
{
    // Pastes the clipboard's plain text into the active text field, or when there is none into the
    // active edit line; the category lock comes first.
    if (!store_.lockActualCategory())
        return;
    auto* field = qobject_cast<TTextFieldControl*>(state_.activeTextField());
    if (field) {
        // A hidden field gets nothing, and the edit line is not tried instead.
        if (!TElementModel::isElementVisible(field))
            return;
        try {
            const QString text = platform::clipboardText().value_or(QString());
            const TElementModel& elements = store_.pages().elements();
            // The field is set to the user's main font and the layout's field size before the text
            // goes in.
            NormalizeText(field, elements.settings.userFontMain, elements.layout().textFieldFontSize);
            field->insertPlainText(text);
        } catch (...) {
            showGuardedException(QStringLiteral("tbnPasteTextOnlyClick"));
        }
        return;
    }
    auto* line = qobject_cast<QLineEdit*>(state_.activeEditLine());
    if (TElementModel::isElementVisible(line))
        line->insert(asOneLine(platform::clipboardText().value_or(QString())));
}

void TCategoryClipboard::mnuRueckgaengigClick()
{
    // Acts only on the popup element, not on the active field; other widget kinds are ignored.
    editOperation(
        popupElement(), [](QTextEdit& e) { e.undo(); }, [](QLineEdit& e) { e.undo(); });
}

void TCategoryClipboard::mnuAusschneidenClick()
{
    // Cut edits the element directly, without the category lock that tbnPasteTextOnlyClick takes.
    editOperation(
        popupElement(), [](QTextEdit& e) { e.cut(); }, [](QLineEdit& e) { e.cut(); });
}

void TCategoryClipboard::mnuKopierenClick()
{
    // The copied selection is plain clipboard text, which the detection checks count as plain text
    // unless it holds a category or page marker.
    editOperation(
        popupElement(), [](QTextEdit& e) { e.copy(); }, [](QLineEdit& e) { e.copy(); });
}
