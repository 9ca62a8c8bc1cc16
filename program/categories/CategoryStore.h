#pragma once
// The loaded category: loading its file into the pages, writing it back through a temporary file,
// the edit lock that running copies share through the file's read-only attribute and time, and
// the emergency exit that every reader and writer takes when a file failure could lose data.
#include "categories/CategoryContent.h"
#include "categories/EmergencyExit.h"
#include "categories/SaveErrorFlag.h"
#include "categories/TextPlaceRules.h"
#include "platform/FileSystem.h"
#include "shared/LoadSaveState.h"
#include "shell/RepairQuestion.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class QWidget;
class TCommandRegistry;
class TMainWindowState;
class TPagesAndTabs;
struct TCategoryRefill;

// Column 1..3 and button 1..20 of the shown category.
struct TCategoryAddress {
    int column = 1;
    int button = 1;
};

// What the store needs of the main window and of the other subsystems.
class TCategoryStoreHost {
public:
    // The shown category: the selected column and its selected button.
    virtual TCategoryAddress currentCategory() const = 0;
    // A category's name, from the column data.
    virtual QString categoryName(int column, int button) const = 0;
    // The page to show when the category loads at start-up (1..50); a new empty file starts at page 1.
    virtual int actualPage() const = 0;
    virtual void setActualPage(int page) = 0;
    // Empties every element before a load; clearName also the category's name. refill (may be nullptr):
    // what the load sets anew next, which the clearing may leave.
    virtual void ClearWholeCategory(bool clearName, const TCategoryRefill* refill) = 0;
    // Lays the pages out in a category design (the empty file's design for a new one).
    virtual void makeCategoryDesign(int categoryDesign) = 0;
    // After an empty category file was written: restores the other files an interrupted save left missing.
    virtual void completeAllMissingFiles() = 0;
    // After another copy's version was loaded: its column files may be newer too.
    virtual void testColumnsTimestampAndReloadIfChanged() = 0;
    virtual void beep() = 0;
    // Fits the loaded category's fonts to the window.
    virtual void FormResizeOnlyFonts() = 0;
    // The full-page view of a field, which a save leaves and then shows again on the same field.
    virtual void TurnMaximizeModeOff() = 0;
    virtual QWidget* maximizedField() const = 0;
    virtual void MaximizeFieldToFullScreen(QWidget* field) = 0;

protected:
    ~TCategoryStoreHost() = default;
};

class TCategoryStore : public QObject, public TEmergencyExit {
    Q_OBJECT
public:
    // window: what the emergency exit needs of the main window; state: the start-up flags and the full-page
    // mode; saveError: the flag every writer shares; repair: the question for a damaged category file.
    TCategoryStore(TPagesAndTabs& pages, const QString& dataPath, TCategoryStoreHost& host,
        TEmergencyExitWindow& window, TMainWindowState& state, TSaveErrorFlag& saveError, TSettingsRepair& repair);

    TPagesAndTabs& pages() const { return pages_; }
    QString dataPath; // with a trailing '/'

    // Unsaved changes; true exactly while this copy holds the file's read-only lock.
    bool categoryChanged = false;
    bool savingCategory = false;
    bool loadingCategory = false;
    // Time of the category file at its last load or save by this copy; none when it was missing.
    std::optional<platform::FileTime> categoryFileTime;
    // The emergency exit was taken: kept in the window's state, which every piece reads.
    bool emergencyExit() const;

    // Names of the current category.
    TCategoryAddress currentCategory() const;
    QString getCategoryName() const;
    QString getCategoryFilename() const; // "01-01-Category.cvw"
    QString getCategoryFileAndPath() const;

    // Loading and saving.
    void LoadCategory();
    void finishLoadCategory();
    void SaveCategory();
    // "SaveCategory" as a command of the main window (Ctrl+S saves at once).
    void registerCommands(TCommandRegistry& commands);
    // For switching category or column, searching and jumping: saves, asks again while a save keeps
    // failing, and answers whether the shown category may be replaced (false keeps the edits shown).
    bool saveCategoryBeforeSwitch();
    // Loads the file again and shows the same tab; the focused element keeps its caret between the same
    // characters of its new text.
    void ReloadAndRestoreCategory();
    void createEmptyCategoryFile(const QString& fileName);
    bool checkIfWholeCategoryIsEmpty() const;
    // What SaveCategory writes, from the controls.
    TCategoryContent shownCategory() const;

    // Edit lock.
    bool lockActualCategory();
    // The lock for a key typed into element, asked before the key reaches the text. A refusal shows its
    // box once: further keys into the same element are refused with a beep while the file stays as it
    // was and write-protected by a holder that may still run (one that has ended is taken over). When the lock reloads
    // what another copy saved, the element keeps its caret between the same characters; a key whose place (reach) is
    // gone from the new text is refused too, and the lock given back.
    bool lockForTyping(QWidget* element, TTypingReach reach);
    bool UNlockActualCategory();
    bool AktuelleKategorieZeitstempelGeaendert(); // the shown category's file time changed
    // The shown category is write-protected and this copy did not change it.
    bool AktuelleKategorieSchreibgeschuetztUndNichtSelberGeaendert();
    // "Rename_" + GUID + ".tmp", the same for the whole run.
    QString GetRenameFileName();

    void NotfallExitNixSpeichern(bool showMessage) override; // "emergency exit, save nothing"

    // Ends the changed state after the file was written by someone else than SaveCategory.
    void endChangedState();
    // Gives the edit lock back when what it was taken for changed nothing: unchanged, unlocked, no
    // save indicator (and no "Saving" either, as nothing was written).
    void releaseUnusedLock();

    // Caps the rename editor at the longest name the files read back.
    void connectPages();

signals:
    // The category became changed (this copy took its lock) or is saved again: the save indicator follows.
    void displaySaveButton();
    void hideSaveButton();
    // The change was withdrawn unsaved: the indicator goes at once.
    void withdrawSaveButton();

private:
    QByteArray shownCategoryBytes() const;
    // Another copy saved the file since this copy loaded it, and the user keeps that version; or the file
    // now holds another category, which nothing may write over.
    bool otherCopySavedMeanwhile();
    // The file this copy loaded or saved last stands under another category's name, or a move's record
    // (of another copy, or one left unfinished) names the shown category.
    bool shownFileHoldsAnotherCategory() const;
    // The first failure of a series: the folder-rights message when the folder cannot be written, and
    // the retry question.
    void reportSaveFailure(const QString& path);

    TPagesAndTabs& pages_;
    TCategoryStoreHost& host_;
    TEmergencyExitWindow& window_;
    TMainWindowState& state_;
    TSaveErrorFlag& saveError_;
    TSettingsRepair& repair_;
    QString renameFileName_;
    bool renameFileNameMade_ = false;
    // The element whose typing was refused last, and the file's time then.
    QPointer<QWidget> typingRefusedIn_;
    std::optional<platform::FileTime> typingRefusedAt_;
    // While lockForTyping asks for the lock: the element typed into and what the key does there; and
    // whether a reload meanwhile kept the place the key needs.
    QPointer<QWidget> typingIn_;
    TTypingReach typingReach_ = TTypingReach::INSERTS;
    bool typingPlaceKept_ = true;
};

// The retry question after a failed save, for the file's full path.
QString categorySaveRetryQuestion(const QString& path);
