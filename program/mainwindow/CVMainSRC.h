#pragma once
#include "categories/EmergencyExit.h"
#include "mainwindow/KeyTable.h"
#include "mainwindow/MainWindowState.h"
#include "shared/LoadSaveUser.h"
#include "shared/ZoomHelper.h"
#include "mainwindow/DialogCalls.h"
#include "mainwindow/MainWindowRun.h"

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTimer;
class TAppointments;
class TAppointmentsController;
class TCategoryBar;
class TCategoryStore;
struct TCategoryRefill;
class TCategoryStoreHostOfWindow;
class TColumnFilesHostOfWindow;
class TRepairQuestionOfWindow;
class TColumnFiles;
class TFreeformEditor;
class TFullPageView;
class TCommandRegistry;
class TElementMenu;
class TKeyHandler;
class TPluginsController;
class TPrintCommands;
class TSearchController;
class TClipboardController;
class TPagesAndTabs;
class TPageBackgrounds;
class TSaveIndicator;
class TSkin;
class QLabel;
class TTextFieldKeys;
class TTextTools;
class TWindowFrame;
class TDroppedFiles;
class TPagesHostOfWindow;
class TWindowCommands;

namespace platform {
class InstanceListener;
class StringGrid;
} // namespace platform

// The main window (TForm1, the historic name of the main form): it coordinates; the work lives in the subsystem folders
// beside this file. The constructor runs the first two start stages (creation parameters and FormCreate); the two start
// timers run the rest.
class TForm1 : public QMainWindow, public TEmergencyExitWindow {
    Q_OBJECT
public:
    explicit TForm1(const TStartOptions& options, QWidget* parent = nullptr);
    // A window with the default settings that runs no start stage and touches no file.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    QString dataPath; // the program's folder, with a trailing '/'
    TUser userData;

    // Start-up state of the window's own steps.
    bool applyingLayoutAtStart() const { return applyingLayoutAtStart_; }
    bool conversionDeclined() const { return conversionDeclined_; }
    bool languageApplied() const { return languageApplied_; }
    bool skipSaveOnClose() const { return skipSaveOnClose_; }
    int actualPage = 1; // page to show when the category loads at start (1..50)

    // Changed flags kept by the window itself; the category's and the columns' live in their owners.
    bool userDataChanged = false;
    bool reminderConfigChanged = false;

    // What many pieces read: modes, start-up flags, search state, save error, emergency exit.
    TMainWindowState* state() const { return state_; }
    // Every command of the window, and the keys that run them.
    TCommandRegistry* commands() const { return commands_; }
    const TKeyTable& keys() const { return keys_; } // rows are added in KeyRules.cpp alone
    TKeyHandler* keyHandler() const { return keyHandler_; }

    // The layout of the moment (computeZoom, FormResizeOnlyFonts); the pieces that read it hold a reference.
    TWindowLayout& windowLayout() { return windowLayout_; }

    // The pieces, for the window's own adapters in this folder and for its tests.
    TPagesAndTabs* pages() const { return pages_; }
    TCategoryStore* store() const { return store_.get(); }
    TColumnFiles* columns() const { return columns_.get(); }
    TCategoryBar* categoryBar() const { return categoryBar_; }
    TTextFieldKeys* textFieldKeys() const { return textFieldKeys_; }
    TAppointments* appointments() const { return appointments_; }
    TFreeformEditor* freeformEditor() const { return freeformEditor_; }
    TFullPageView* fullPageView() const { return fullPageView_; }
    TAppointmentsController* appointmentsArea() const { return appointmentsArea_; } // panels, bar, calendar
    TPrintCommands* printing() const { return printing_; }
    TElementMenu* elementMenu() const { return elementMenu_; }
    TTextTools* textTools() const { return textTools_; }
    TSearchController* searchArea() const { return searchArea_; }
    TPluginsController* plugins() const { return plugins_; }
    TWindowFrame* frame() const { return frame_; }
    TSkin* skin() const { return skin_; }
    TPageBackgrounds* pageBackgrounds() const { return pageBackgrounds_; }
    TSaveIndicator* saveIndicator() const { return saveIndicator_; }
    TWindowCommands* windowCommands() const { return windowCommands_; }
    QTimer* tmrAnwendungsStart() const { return tmrAnwendungsStart_; }
    QTimer* tmrAnwendungStartOneSecond() const { return tmrAnwendungStartOneSecond_; }
    QTimer* tmrAntiFlackern() const { return tmrAntiFlackern_; }
    platform::InstanceListener* instanceListener() const { return instanceListener_; }
    // Answers new starts in runtimeDir while the single-instance setting is on (MainWindowRun.cpp).
    void answerNewStarts(const QString& runtimeDir);
    // After the event loop: stops answering new starts and hides the tray icon; the window itself is left
    // to the end of the process (MainWindowRun.cpp).
    void releaseBeforeProcessEnd();
    // Ends or abandons the worker threads the window started (the skin's read-ahead, the search's scans
    // ahead); the process must not end while one runs. Runs once.
    void endWorkers();

    bool emergencyExit() const;
    int actualCategory() const;

    // Start-up (StartUp.cpp).
    void loadUserDataCreateParams();
    void FormCreate(); // the window's creation stage: settings, files, pieces
    void loadUserData();
    void checkProgramFolderRights();
    void reportResetUserValues();
    // Restores files that an interrupted save left missing or empty, and tells the user.
    void reportInterruptedSaves();
    void applyAndSaveUserData();
    void saveUserData();
    // userData with the window's place, size, tool bars and shown page, as saveUserData writes it.
    TUser userDataWithWindowState() const;
    void completeAllMissingFiles();
    void tmrAnwendungsStartOnTimer();       // "application start": the stage right after the window exists
    void tmrAnwendungStartOneSecondTimer(); // the start stage one second later

    // Converting an older database (OlderDatabase.cpp).
    bool askForConversion(); // asks once per run; false when declined, and the program is leaving
    void migrationMode();    // the settings of Config.qd5
    void migrationModeCategories();

    // Applying the user settings (UserSettingsApply.cpp).
    void applyUserDataConfiguration();
    void applyUserDataLayout();
    // Once per run: the language checks and the texts that depend on them.
    void Internationalization();
    QRect getFormMonitor() const;
    void placeWindowAt(int left, int top); // the frame's top-left corner

    // The system-wide hot key (GlobalHotKey.cpp): a userHotkey code registered, released on leaving.
    void registerUserHotkey(int code);
    void releaseUserHotkey();
    // The hot key was pressed: shows a window started hidden, minimizes the active one, else brings it back.
    void WMHotkey(int id);

    // Layout (MainWindowLayout.cpp).
    void relayout();
    void computeZoom();          // the layout metrics of the window's size
    void tmrAntiFlackernTimer(); // "anti flicker": the notebook follows once the edge stops
    void placeSearchBoxLeft();
    void placeSearchBoxRight();
    // Fonts (WindowFonts.cpp): the main font's name, and the sizes of the layout, on every element.
    void ApplyOnlyFontName();
    void FormResizeOnlyFonts();

    // Skins (SkinWiring.cpp).
    void ZoomButtonsAndInsertInImageList();
    // The skin folder of the user settings, or the first shipped skin that exists; loads it.
    void applySkinFolder();
    // Starts decoding the skin the settings name while the controls are built.
    void readSkinAhead();

    // Leaving (Leaving.cpp).
    void ExitCorvellum(bool forceExit);
    void minimizeCorvellum();
    void FormClose(); // the final saves of leaving
    // FormClose's saves in their order, the category last; endEditingModes: freeform editing and the
    // full-page view end first, as leaving ends them (without it, a category in freeform editing waits).
    void saveWhatLeavingSaves(bool endEditingModes);
    // The program has ended its event loop (or asked it to end) through the leave path or the emergency exit.
    bool hasLeft() const { return terminated_; }
    // After the last try to save the category: false when the user stays with it unsaved.
    bool leaveDespiteUnsavedCategory();
    void ExitNoSaveClick() override;
    // A category is being saved or loaded, or a box or dialog of the program is open: the tray, its menu,
    // the hot key and timers must not minimize or leave now (at most they raise the window).
    bool programBusy() const;
    // The window was minimized or restored, by the program or by the window manager.
    void ApplicationEventsOnMinimize();
    void ApplicationEventsOnRestore();
    // The close was accepted: the global hot key is given back.
    void FormOnClose();
    void clearOtherChangedFlags() override;
    // "Leave the special modes": ends the editing modes, freeform editing and a field's full-page view
    // (their owners listen to the state object).
    void leaveSpecialModes() override;
    void resetSearchState() override;

    // Ending with the session (SessionEnd.cpp): a termination signal, the session manager and the end of the
    // display save what leaving saves, asking nothing.
    // The session ends (a termination signal, the session manager's quit): every event loop ends, an open
    // box, dialog or menu as if it was closed, and the leave follows after the loop.
    void endSession();
    // Runs the application's event loop; once it has ended, for whatever reason, leaveAfterEventLoop.
    // Returns the exit code.
    int runEventLoop();
    // Unless the leave path or the emergency exit has run: leaving, forced and without a question; a
    // category that cannot be saved takes the emergency exit.
    void leaveAfterEventLoop();
    // The session manager asks for the data before the session ends: what leaving saves is saved, without
    // a question, and the program goes on (the logout may still be cancelled).
    void commitSessionData();
    // The display connection broke and the platform is about to end the process: the changed category is
    // saved, which gives its lock back, with nothing that needs the display.
    void saveWithoutDisplay();

    // The freeform editor and the full-page view (EditingModes.cpp).
    void freezeFormSize();
    void unfreezeFormSize();

    // The library's dialogs (DialogCalls.cpp).
    TLibraryCalls libraryCalls = libraryExports();
    void imgLogoShowAboutClick();
    void LaunchConfigs(uint8_t startPage);
    void mnuBackupClick();
    // Starts a new copy of the program and leaves this one.
    void Restart();

    // The design pickers (DesignCalls.cpp).
    void mnuCategoryDesignClick();
    void mnuPageDesignClick();
    // False when the picker was closed without another design (Cancel).
    bool choosePageDesign();

    // The shown category (WholeCategory.cpp).
    void ClearWholeCategory(bool clearName, const TCategoryRefill* refill = nullptr);
    void makeCategoryDesign(int code);

    // Printing (PrintWiring.cpp): the whole shown category, or the one of the category popup, in the preview.
    void mnuShowPrintPreviewClick();
    void PrintPreviewCategoryClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createPieces();
    void wirePieces();
    void createEditingModes();
    void wireEditingModes();
    void registerEditingModeCommands();
    void registerCommands();
    void addKeyRules(); // the window's keys in the order they are tried (KeyRules.cpp)
    void createPrinting();
    void createFrame();
    void setBorderless();
    void wireFrame();
    void createSkin();
    void wireSkin();
    void applySkinPictures();
    void placeSkinPictures(); // after the category buttons were placed
    void wirePrinting();
    void registerDesignCommands();
    void createPlugins();
    void terminateApplication();
    void listenToHotkey();
    // The files that only this run uses: the play list, the field print, the rename file of moves.
    void deleteRunFiles();
    // Answers the session manager: its request for the data, and its quit (SessionEnd.cpp).
    void answerSessionManager();
    // A save, load, category move or search is under way: the session end must not step into it.
    bool midOperation() const;

    void registerDialogCommands(); // about, configuration, skins, plugins and backup with F9 and F10
    void saveBeforeDialog();
    // Before a restart for a changed setting: the shown category saved, or the user agrees to lose it.
    bool categorySavedForRestart();
    void applyConfigReactions(const std::vector<TConfigReaction>& reactions);

    TKeyHandler* keyHandler_ = nullptr;
    // Start-up state of the window's own steps.
    bool userLoadFailedAtCreation_ = false;
    // User.xml as the start read it, and the values the reader could not take as written: once the
    // start has applied them, every value that will be written otherwise is told.
    std::optional<TUser> userDataAsRead_;
    QStringList userValuesReset_;
    bool applyingLayoutAtStart_ = false;
    bool conversionDeclined_ = false;
    bool missingFilesCompleted_ = false;
    bool languageApplied_ = false;
    bool skipSaveOnClose_ = false;
    TWindowLayout windowLayout_;
    // The pieces the window owns and wires together; the areas get the ones they use in their constructors.
    TMainWindowState* const state_;
    TCommandRegistry* const commands_;
    TKeyTable keys_;
    TPagesAndTabs* pages_ = nullptr;
    // What the store and the column files ask of the window, and the repair question of every loader.
    std::unique_ptr<TCategoryStoreHostOfWindow> storeHost_;
    std::unique_ptr<TColumnFilesHostOfWindow> columnsHost_;
    std::unique_ptr<TRepairQuestionOfWindow> repairQuestion_;
    std::unique_ptr<TCategoryStore> store_;
    std::unique_ptr<TColumnFiles> columns_;
    TCategoryBar* categoryBar_ = nullptr;
    TTextFieldKeys* textFieldKeys_ = nullptr;
    TAppointments* appointments_ = nullptr;
    TFreeformEditor* freeformEditor_ = nullptr;
    TFullPageView* fullPageView_ = nullptr;
    TAppointmentsController* appointmentsArea_ = nullptr; // the appointment panels, the bar and the calendar
    TPrintCommands* printing_ = nullptr;
    TElementMenu* elementMenu_ = nullptr;           // the popup menu of the page elements
    TTextTools* textTools_ = nullptr;               // formatting, links, insertions and the play list
    TSearchController* searchArea_ = nullptr;       // the search boxes and the search across categories
    TClipboardController* clipboardArea_ = nullptr; // categories, pages and text through the clipboard
    TPluginsController* plugins_ = nullptr;         // Plugins.xml, the symbol menu and starting plugins
    TWindowFrame* frame_ = nullptr; // the borderless frame, its pictures, the tray icon and the window commands
    TDroppedFiles* droppedFiles_ = nullptr;
    TSkin* skin_ = nullptr; // the window's pictures; the frame reads them too
    TPageBackgrounds* pageBackgrounds_ = nullptr;
    TSaveIndicator* saveIndicator_ = nullptr;
    QLabel* imgRight_ = nullptr;                   // the skin's strip behind the category buttons
    TWindowCommands* windowCommands_ = nullptr;    // stay on top, tool bars, main menu, help, leaving
    QTimer* tmrAnwendungsStart_ = nullptr;         // "application start": the stage right after the window exists
    QTimer* tmrAnwendungStartOneSecond_ = nullptr; // the start stage one second later
    QTimer* tmrAntiFlackern_ = nullptr;            // "anti flicker": the notebook follows 20 ms after the edge stops
    platform::InstanceListener* instanceListener_ = nullptr; // answers new starts; owned by the window
    // What the pages ask of the window.
    std::unique_ptr<TPagesHostOfWindow> pagesHost_;
    std::function<void()> terminate_;
    bool configRunning_ = false;
    bool backupRunning_ = false;
    bool closing_ = false;
    bool workersEnded_ = false;
    bool leaving_ = false;       // the leave went past every question
    bool terminated_ = false;    // terminateApplication ran: the leave path or the emergency exit has ended
    bool sessionEnding_ = false; // the session ends: leaving asks nothing
    enum { CONVERSION_NOT_ASKED, CONVERSION_ACCEPTED, CONVERSION_DECLINED } conversionAnswer_ = CONVERSION_NOT_ASKED;
};
