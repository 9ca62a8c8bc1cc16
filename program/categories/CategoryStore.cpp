#include "categories/CategoryStore.h"

#include "categories/CategoryEmptiness.h"
#include "categories/CategoryFileLines.h"
#include "categories/CategoryFileReader.h"
#include "categories/CategoryFileWriter.h"
#include "categories/CategorySaveFile.h"
#include "categories/CategoryWidgets.h"
#include "categories/KeptTextPlace.h"
#include "categories/LockOwner.h"
#include "mainwindow/MainWindowState.h"
#include "pages/PagesAndTabs.h"
#include "shared/FileOperations.h"
#include "shared/GeneralHelperLibrary.h"
#include "platform/FileFaults.h"
#include "shell/CategoryPlaces.h"
#include "shell/MessageRoutines.h"
#include "shell/PendingMoveNames.h"

#include <QApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <optional>

namespace {

// "Exception in <operation>: <detail> This is - likely - ..." with the request to report it.
QString internalErrorText(const QString& operation, const QString& detail)
{
    QString text = guardedExceptionText(operation);
    text.insert(QStringLiteral("Exception in %1: ").arg(operation).size(), detail + u' ');
    return text;
}

// Paints nothing of a widget while it lives; the widget is painted once, whole, at its end.
class UnseenWhile {
public:
    explicit UnseenWhile(QWidget* widget)
        : widget_(widget->updatesEnabled() ? widget : nullptr)
    {
        if (widget_)
            widget_->setUpdatesEnabled(false);
    }
    ~UnseenWhile()
    {
        if (widget_)
            widget_->setUpdatesEnabled(true);
    }
    UnseenWhile(const UnseenWhile&) = delete;
    UnseenWhile& operator=(const UnseenWhile&) = delete;

private:
    QWidget* widget_;
};

QString reportRequest()
{
    return QStringLiteral("\r\nPlease report the bug to the Corvellum team at:\r\n")
        + QString::fromUtf16(CORVELLUM_SUPPORT_ADDRESS) + QStringLiteral("    Thank you!");
}

} // namespace

QString categorySaveRetryQuestion(const QString& path)
{
    return QStringLiteral("Could not save the file %1\r\nThe possible reasons: The file is locked by a different "
                          "process, the target folder is full or write-protected, a network connection failed.\r\n"
                          "Do you want to try to save to it again?")
        .arg(path);
}

TCategoryStore::TCategoryStore(TPagesAndTabs& pages, const QString& folder, TCategoryStoreHost& host,
    TEmergencyExitWindow& window, TMainWindowState& state, TSaveErrorFlag& saveError, TSettingsRepair& repair)
    : dataPath(folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/')
    , pages_(pages)
    , host_(host)
    , window_(window)
    , state_(state)
    , saveError_(saveError)
    , repair_(repair)
{
}

// ---- names ------------------------------------------------------------------------------------

TCategoryAddress TCategoryStore::currentCategory() const
{
    return host_.currentCategory();
}

QString TCategoryStore::getCategoryName() const
{
    const TCategoryAddress address = currentCategory();
    if (address.column < 1 || address.column > 3) {
        showError(QStringLiteral("Error in getCategoryName! Corvellum Category Name not found!") + reportRequest());
        return QString();
    }
    return host_.categoryName(address.column, address.button);
}

QString TCategoryStore::getCategoryFilename() const
{
    const TCategoryAddress address = currentCategory();
    return QStringLiteral("0%1-%2-Category.cvw").arg(address.column).arg(address.button, 2, 10, QLatin1Char('0'));
}

QString TCategoryStore::getCategoryFileAndPath() const
{
    return dataPath + getCategoryFilename();
}

// ---- loading ----------------------------------------------------------------------------------

void TCategoryStore::LoadCategory()
{
    if (savingCategory) {
        showError(internalErrorText(QStringLiteral("LoadCategory"), QStringLiteral("Already saving!")));
        NotfallExitNixSpeichern(true);
        return;
    }
    loadingCategory = true;
    const QString path = getCategoryFileAndPath();
    const QString name = getCategoryFilename();

    // The file is read before the pages are emptied (neither shows anything), so the emptying can leave
    // what the file's pages set anew; every message below still finds the pages empty.
    const TXmlLoadResult loaded = loadXmlLines(path, CATEGORY_ROOT_NAME.toString(), state_.firstStart() ? 1 : 10000);
    // The time of the lines read, not of the path now: another copy's save in between must count as newer.
    categoryFileTime = loaded.fileTime ? loaded.fileTime : platform::fileTime(path);
    TInternalLoadSaveState state = loaded.xmlLoadState;
    TCategoryContent content;
    if (state == RESULT_LOADSAVEOKAY)
        state = parseCategoryFile(loaded.xmlLines, content);
    const TCategoryRefill refill = state == RESULT_LOADSAVEOKAY ? categoryRefill(content) : TCategoryRefill{};
    // A file that reads well fills the pages unseen, no message coming between: the shown page is drawn
    // once at the end instead of field by field, and the panels lying over it are not drawn again.
    std::optional<UnseenWhile> unseen;
    if (state == RESULT_LOADSAVEOKAY)
        unseen.emplace(pages_.ntbNotebook);
    host_.ClearWholeCategory(false, &refill);

    switch (loaded.xmlLoadState) {
    case RESULT_LOADSAVEOKAY:
        if (state == RESULT_LOADSAVEOKAY)
            applyCategoryToPages(pages_, content, [this] { host_.makeCategoryDesign(EMPTY_CATEGORY_DESIGN); });
        break;
    case RESULT_ERRORLOCKED:
        showLoadErrorLocked(path);
        NotfallExitNixSpeichern(false);
        return;
    case RESULT_ERRORNOTEXISTS:
        createEmptyCategoryFile(path);
        state = RESULT_LOADSAVEOKAY;
        break;
    default: break;
    }

    if (state == RESULT_ERRORINDEX || state == RESULT_ERRORPARSE || state == RESULT_ERROREMPTY) {
        const QString description = QStringLiteral("File \"%s\" containts a category in which some of your notes could "
                                                   "have been saved!\r\n\r\nThis error has been found:\r\n%s");
        if (!repair_.repairSettingsFile(path, name, QStringLiteral("Category"), state, description))
            return; // the program is leaving; the damaged file stays as it is
        createEmptyCategoryFile(path);
    }
    finishLoadCategory();
    unseen.reset();
    categoryChanged = false;
    loadingCategory = false;
}

void TCategoryStore::finishLoadCategory()
{
    TElementModel& elements = pages_.elements();
    for (int tab = 0; tab < pages_.numberOfPages(); ++tab) {
        for (TTextFieldControl* field : elements.textFieldsOfPage(pages_.tabToPage[size_t(tab)] + 1))
            if (!field->hasDeferredRtf()) // a deferred field starts without undo steps when it is read
                field->document()->clearUndoRedoStacks();
    }
    const int actualPage = host_.actualPage();
    const bool startPage = state_.startingUp() && actualPage >= 1 && pages_.numberOfPages() >= actualPage;
    pages_.selectTab(startPage ? actualPage - 1 : 0);
    if (const int page = pages_.shownPage(); page > 0) {
        pages_.showNotebookPage(page - 1);
        if (TTextFieldControl* first = elements.getFirstTextFieldOfPage(page))
            first->setFocus(Qt::OtherFocusReason);
    }
    host_.FormResizeOnlyFonts();
}

void TCategoryStore::ReloadAndRestoreCategory()
{
    try {
        const int tab = pages_.selectedTab();
        const TKeptTextPlace place(pages_, typingIn_ ? typingIn_.data() : QApplication::focusWidget());
        LoadCategory();
        if (tab >= 0 && tab < pages_.numberOfPages())
            pages_.selectTab(tab);
        const bool kept = place.restore(typingIn_ ? typingReach_ : TTypingReach::INSERTS);
        if (typingIn_)
            typingPlaceKept_ = kept;
    } catch (...) {
    }
}

bool TCategoryStore::lockForTyping(QWidget* element, TTypingReach reach)
{
    if (categoryChanged)
        return true;
    const QString path = getCategoryFileAndPath();
    const std::optional<platform::FileTime> time = platform::fileTime(path);
    // The box was shown for this element: while the file is as it was then and its holder may still run,
    // a key only beeps. Once the holder has ended, the key asks again and so takes the lock over.
    if (element && typingRefusedIn_ == element && typingRefusedAt_ == time
        && AktuelleKategorieSchreibgeschuetztUndNichtSelberGeaendert() && !lockOwnerHasEnded(lockNotesFolder(), path)) {
        host_.beep();
        return false;
    }
    typingRefusedIn_ = nullptr;
    typingIn_ = element;
    typingReach_ = reach;
    typingPlaceKept_ = true;
    const bool locked = lockActualCategory();
    typingIn_ = nullptr;
    if (locked && !typingPlaceKept_) {
        // The other copy changed the text right where the key would act: the reloaded text is shown with
        // the reload's beep, and the key is not typed into text the user did not have there.
        releaseUnusedLock();
        return false;
    }
    if (locked)
        return true;
    typingRefusedIn_ = element;
    typingRefusedAt_ = platform::fileTime(path);
    return false;
}

void TCategoryStore::createEmptyCategoryFile(const QString& fileName)
{
    host_.ClearWholeCategory(false, nullptr);
    host_.makeCategoryDesign(EMPTY_CATEGORY_DESIGN);
    // A lock of another copy stays: the write then leaves its file as it is.
    giveBackOwnLock(lockNotesFolder(), fileName);
    platform::writeFileBytes(fileName, newEmptyCategoryFile());
    host_.setActualPage(1);
    categoryFileTime = platform::fileTime(fileName);
    endChangedState();
    host_.completeAllMissingFiles();
}

// ---- saving -----------------------------------------------------------------------------------

TCategoryContent TCategoryStore::shownCategory() const
{
    return readCategoryFromPages(pages_, getCategoryName());
}

bool TCategoryStore::checkIfWholeCategoryIsEmpty() const
{
    if (!trimBlanksAndControls(getCategoryName()).isEmpty())
        return false;
    for (int tab = 0; tab < pages_.numberOfPages() && tab < MAX_PAGES; ++tab) {
        if (!checkIfPageIsEmpty(pages_, pages_.tabToPage[size_t(tab)] + 1))
            return false;
    }
    return true;
}

QByteArray TCategoryStore::shownCategoryBytes() const
{
    return checkIfWholeCategoryIsEmpty() ? emptyCategoryFile() : writeCategoryFile(shownCategory());
}

void TCategoryStore::endChangedState()
{
    categoryChanged = false;
    emit hideSaveButton();
}

void TCategoryStore::releaseUnusedLock()
{
    if (!categoryChanged)
        return;
    UNlockActualCategory();
    categoryChanged = false;
    emit withdrawSaveButton();
}

bool TCategoryStore::shownFileHoldsAnotherCategory() const
{
    // Another copy's move, or one it left unfinished, put the file this copy loaded or saved under another
    // category's name; a move's record decides the names until it is settled.
    const TCategoryAddress address = currentCategory();
    const int shown = linearCategoryNumber(address.column, address.button);
    if (pendingMoveNames(dataPath, true).namesCategory(shown))
        return true;
    if (!categoryFileTime)
        return false;
    for (int number = 1; number <= CATEGORY_COUNT; ++number) {
        if (number != shown && platform::fileTime(dataPath + categoryFileNameOf(number)) == categoryFileTime)
            return true;
    }
    return false;
}

bool TCategoryStore::otherCopySavedMeanwhile()
{
    // Only a file that is there with another time was written by someone else; a vanished one is
    // simply written new.
    if (!AktuelleKategorieZeitstempelGeaendert())
        return false;
    if (shownFileHoldsAnotherCategory()) {
        // Nothing may write one category's notes into another's file: nothing is written, the text stays.
        showError(QStringLiteral("The file of the category \"%1\" now holds another category: another copy of "
                                 "Corvellum has moved the categories, or a move was interrupted.\r\n\r\nYour text "
                                 "has not been saved, so that it does not replace the notes of the other category. "
                                 "It stays on screen unsaved, so that you can copy it.")
                      .arg(getCategoryName()));
        return true;
    }
    if (!platform::fileExists(getCategoryFileAndPath()))
        return false;
    return !askYesNo(QStringLiteral("Another copy of Corvellum has saved the category \"%1\" since it was loaded "
                                    "here.\r\n\r\nDo you want to replace what the other copy saved with the text shown "
                                    "here?\r\n\r\nNo keeps both: the file stays as the other copy saved it, and your "
                                    "text stays on screen unsaved, so that you can copy it.")
                         .arg(getCategoryName()));
}

void TCategoryStore::reportSaveFailure(const QString& path)
{
    // A folder that cannot be written is no bug and no reason to leave: say so, keep the text on screen.
    const uint8_t rights = testFolderWriteAccess(dataPath);
    if (rights != 0)
        showFileRightsError(rights, dataPath);
    const bool again = askYesNo(categorySaveRetryQuestion(path));
    saveError_.setSaveErrorReported(true);
    if (again) {
        SaveCategory();
        saveError_.setSaveErrorReported(true);
    }
}

void TCategoryStore::SaveCategory()
{
    if (!categoryChanged)
        return;
    if (savingCategory) {
        showError(internalErrorText(QStringLiteral("SaveCategory"), QStringLiteral("Already saving!")));
        NotfallExitNixSpeichern(true);
        return;
    }
    savingCategory = true;
    const bool wasMaximized = state_.maximizeModeOn();
    if (wasMaximized)
        host_.TurnMaximizeModeOff();

    const QString path = getCategoryFileAndPath();
    if (otherCopySavedMeanwhile()) {
        // The category stays changed and locked by this copy; nothing is written.
    } else {
        QByteArray bytes;
        bool written = false;
        try {
            bytes = shownCategoryBytes();
            written = writeCategoryFileAtomically(path, bytes);
        } catch (const platform::SimulatedCrash&) {
            throw;
        } catch (...) {
            written = false;
        }
        if (written) {
            categoryFileTime = platform::fileTime(path);
            endChangedState();
            saveError_.setSaveErrorReported(false);
        } else {
            // The file keeps what it held; the category stays changed and locked, the text on screen.
            savingCategory = false;
            if (!saveError_.saveErrorReported())
                reportSaveFailure(path);
        }
    }
    savingCategory = false;
    if (wasMaximized) {
        if (QWidget* field = host_.maximizedField())
            host_.MaximizeFieldToFullScreen(field);
    }
}

bool TCategoryStore::saveCategoryBeforeSwitch()
{
    if (!categoryChanged)
        return !emergencyExit();
    const bool askedBefore = saveError_.saveErrorReported();
    SaveCategory();
    // A series of failures was reported before: SaveCategory asked nothing this time.
    while (askedBefore && categoryChanged && !emergencyExit()
        && askYesNo(categorySaveRetryQuestion(getCategoryFileAndPath())))
        SaveCategory();
    return !categoryChanged && !emergencyExit();
}
