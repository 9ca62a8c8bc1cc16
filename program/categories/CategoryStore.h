#pragma once
// The loaded category: loading its file into the pages, writing it back through a temporary file,
// the edit lock that running copies share through the file's read-only attribute and time, and
// the emergency exit that every reader and writer takes when a file failure could lose data.
#include "categories/CategoryContent.h"
#include "categories/EmergencyExit.h"
#include "categories/SaveErrorFlag.h"
#include "platform/FileSystem.h"
#include "shared/LoadSaveState.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;
class TCommandRegistry;
class TPagesAndTabs;

// Column 1..3 and button 1..20 of the shown category.
struct TCategoryAddress {
    int column = 1;
    int button = 1;
};

// Services of the main window and of other subsystems. An empty hook does nothing (or answers
// false), unless noted.
struct TCategoryStoreHooks {
    std::function<TCategoryAddress()> currentCategory; // userSelectedColumn, actualCategory; empty: 1, 1
    std::function<QString(int column, int button)> categoryName; // of the column data
    std::function<bool()> firstStart;
    std::function<bool()> startingUp;
    std::function<int()> actualPage;             // the page to show at start-up (1..50)
    std::function<void(int page)> setActualPage;
    std::function<void(bool clearName)> ClearWholeCategory;
    std::function<void(int categoryDesign)> makeCategoryDesign;
    // The repair question of a damaged file: true when it was moved aside and may be recreated.
    // Empty: the file is left alone and the program leaves (nothing is overwritten).
    std::function<bool(const QString& path, const QString& name, const QString& kind, TInternalLoadSaveState state,
        const QString& description)> repairSettingsFile;
    std::function<void()> completeAllMissingFiles;
    // The save indicator only; the store keeps categoryChanged itself.
    std::function<void()> displaySaveButton;
    std::function<void()> hideSaveButton;
    std::function<void()> testColumnsTimestampAndReloadIfChanged;
    std::function<void()> beep;                     // empty: the system beep
    std::function<void()> searchBoxesFirstInTabOrder;
    std::function<void()> FormResizeOnlyFonts;
    // Full-page view of a field.
    std::function<bool()> maximizeModeOn;
    std::function<void()> TurnMaximizeModeOff;
    std::function<QWidget*()> maximizedField;
    std::function<void(QWidget* field)> MaximizeFieldToFullScreen;
};

class TCategoryStore : public TEmergencyExit {
public:
    // window: what the emergency exit needs of the main window; saveError: the flag every writer shares.
    TCategoryStore(TPagesAndTabs& pages, const QString& dataPath, TEmergencyExitWindow& window,
        TSaveErrorFlag& saveError);

    TPagesAndTabs& pages() const { return pages_; }
    TCategoryStoreHooks hooks;
    QString dataPath; // with a trailing '/'

    // Unsaved changes; true exactly while this copy holds the file's read-only lock.
    bool categoryChanged = false;
    bool savingCategory = false;
    bool loadingCategory = false;
    // Time of the category file at its last load or save by this copy; none when it was missing.
    std::optional<platform::FileTime> categoryFileTime;
    bool emergencyExit = false;

    // Names of the current category.
    TCategoryAddress currentCategory() const;
    QString getCategoryName() const;
    QString getCategoryFilename() const;   // "01-01-Category.cvw"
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
    void ReloadAndRestoreCategory();
    void createEmptyCategoryFile(const QString& fileName);
    bool checkIfWholeCategoryIsEmpty() const;
    // What SaveCategory writes, from the controls.
    TCategoryContent shownCategory() const;

    // Edit lock.
    bool lockActualCategory();
    bool UNlockActualCategory();
    bool AktuelleKategorieZeitstempelGeaendert(); // the shown category's file time changed
    // The shown category is write-protected and this copy did not change it.
    bool AktuelleKategorieSchreibgeschuetztUndNichtSelberGeaendert();
    // "Rename_" + GUID + ".tmp", the same for the whole run.
    QString GetRenameFileName();

    void NotfallExitNixSpeichern(bool showMessage) override; // "emergency exit, save nothing"

    // Caps the rename editor at the longest name the files read back.
    void connectPages();

private:
    QByteArray shownCategoryBytes() const;
    // Another copy saved the file since this copy loaded it, and the user keeps that version.
    bool otherCopySavedMeanwhile();
    // The first failure of a series: the folder-rights message when the folder cannot be written, and
    // the retry question.
    void reportSaveFailure(const QString& path);
    void endChangedState();

    TPagesAndTabs& pages_;
    TEmergencyExitWindow& window_;
    TSaveErrorFlag& saveError_;
    QString renameFileName_;
    bool renameFileNameMade_ = false;
};

// The retry question after a failed save, for the file's full path.
QString categorySaveRetryQuestion(const QString& path);
