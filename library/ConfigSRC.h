#pragma once
// The configuration dialog: a framed window with eight page buttons over a notebook of pages, editing
// User.xml, Backup.xml, Plugins.xml, Calendar.xml and ReminderConfig.xml. OK writes what changed and the
// dialog answers with one change code that tells the program what to reload or that it must restart.
#include "library/LoadSaveBackup.h"
#include "shared/LoadSaveCalendar.h"
#include "shared/LoadSavePlugins.h"
#include "shared/LoadSaveReminder.h"
#include "shared/LoadSaveUser.h"

#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
namespace platform {
class RichEdit;
}
class QStackedWidget;
class TPictureButton;
class TQWColorButton;
class TRadioGroup;

class TConfigPluginsPage;

class TConfigForm : public QDialog {
    Q_OBJECT
    friend class TConfigPluginsPage;

public:
    TConfigForm(const QString& databasePath, uint8_t startPage, uint64_t mainHandle);
    ~TConfigForm() override;

    // Entry steps 4..10: load the five files, fill the controls, show the start page, clear the flags.
    void prepare();
    // The change code by the flags (cancelled, restored, restart, then the five groups).
    uint8_t resultCode() const;

    // ---- frame
    QLabel* imgBackgroundLeft;
    QLabel* imgBackgroundTop;
    QLabel* imgBackgroundRight;
    QLabel* imgBackgroundDown;
    TPictureButton* imgExit;
    TQWColorButton* cbtOK;
    TQWColorButton* cbtCancel;
    QStackedWidget* ntbConfigNotebook;
    enum { PAGE_COUNT = 8 };
    // In the order of the pages: Info, Skins, Backup, Fonts, Controls, Layout, Plugins, Reminder.
    std::array<TQWColorButton*, PAGE_COUNT> pageButtons{};
    std::array<TQWColorButton*, PAGE_COUNT> pressedTwins{};
    std::array<QWidget*, PAGE_COUNT> pages{};
    QWidget* page(const QString& name) const;
    QString shownPageName() const;

    // ---- Info page
    QLabel* lblNameCV;
    QLabel* lblCorvellumVersionCaption;
    QLabel* lblCorvellumVersion;
    QLabel* lblInstallDirectoryCaption;
    QLabel* lblInstallDirectory;
    QLabel* lblDatabaseDirectoryCaption;
    QLabel* lblDatabaseDirectory;
    TPictureButton* cbtOpenInstallDirectory;
    TPictureButton* cbtOpenDatabaseDirectory;
    TQWColorButton* cbtManual;
    TQWColorButton* cbtAbout;

    // ---- Skins page
    QLabel* lblSkinFolder;
    QLabel* lblSkinFolderPath;
    QListWidget* lbxSkinNames;
    platform::RichEdit* richReleaseNotes;
    QLabel* imgSkinTopRight;
    QLabel* imgSkinRight;
    QLabel* ImgSkinSkinBackground;
    QLabel* imgSkinPlatzhalter; // placeholder picture over the preview
    TQWColorButton* cbtNewSkinsOnline;
    TQWColorButton* cbtSelectSkin;

    // ---- Backup page
    QLabel* lblBackupPathCaption;
    QLabel* lblBackupPath;
    TQWColorButton* cbtSetBackupPath;
    QLabel* lblLastBackupCaption;
    QFrame* shpBackupBox;
    QLabel* lblLastBackupTime;
    QLabel* lblLastBackupPath;
    QLabel* lblBackupRecoverCaption;
    TPictureButton* cbtDoBackup;
    TPictureButton* cbtRecover;

    // ---- Controls page
    QCheckBox* cbxStayOnTop;
    TRadioGroup* rgpTrayOrBar;
    TRadioGroup* rgpOneInstance;
    TRadioGroup* rgpESCClosing;
    TRadioGroup* rgpSymbolClosing;
    QComboBox* cmbHotkey;

    // ---- Fonts page
    QComboBox* cmbFont;
    QComboBox* cmbFontSizeFields;
    QComboBox* cmbFontSizeDescriptions;
    QComboBox* cmbFontSizeCategories;
    QComboBox* cmbFontSizePages;
    QComboBox* cmbFontSizeCalendar;
    QComboBox* cmbFontSizeReminder;
    QComboBox* cmbFontSizePreview;

    // ---- Layout page
    TRadioGroup* rgpSearchWindowPosition;
    TRadioGroup* rpgCategoryAutoHide;
    TRadioGroup* rpgWordWrap;
    TRadioGroup* rpgMenueBarVisible;

    // ---- Plugins page
    TConfigPluginsPage* pluginsPage = nullptr;

    // ---- Reminder page
    QComboBox* cmbStartOfWeek;
    QLabel* pnlPreview;
    TRadioGroup* rgpPreviewField;
    TRadioGroup* rgpDrawReminderGrid;

    // ---- working records
    TUser userData;
    TBackupInfo backupInfo;
    TPluginList pluginList;
    TCalendarConfig calendarConfig;
    TReminderConfig reminderConfig;

    // ---- flags
    bool cancelled = false;
    bool recovered = false;
    bool restartChanged = false;
    bool userConfigurationChanged = false;
    bool userLayoutChanged = false;
    bool userFontChanged = false;
    bool calendarChanged = false;
    bool reminderChanged = false;
    bool pluginsChanged = false;
    bool backupChanged = false;
    bool previewFieldChanged = false; // rgpPreviewField itself was changed

    // ---- handlers
    void pageButtonClick(int page);
    void MakeDownButtonsInvisible();
    void cbtOKclick();
    void cbtCancelclick();
    void RestartChangedClick() { restartChanged = true; }
    void UserConfigurationChangedClick() { userConfigurationChanged = true; }
    void UserLayoutChangedClick() { userLayoutChanged = true; }
    void UserFontChangedClick() { userFontChanged = true; }
    void CalendarChangedClick() { calendarChanged = true; }
    void ReminderChangedClick() { reminderChanged = true; }

    void cbtOpenInstallDirectoryclick();
    void AboutCVClick();
    void cbtManualclick();
    void cbtSetBackupPathclick();
    void cbtDoBackupclick();
    void cbtRecoverclick();
    void cmbHotkeyChange();
    void cbtSkinsclick(); // the list when the page shows
    void FindAllSkinFilenames();
    void lbxSkinNamesClick();
    void lbxSkinNamesDblClick();
    bool lbxSkinNamesKeyDown(int key); // true when it took the key
    void cbtSelectSkinclick();
    void MakeSkin(const QString& folder); // the preview of a skin folder, shown when the Skins page shows
    void cbtNewSkinsOnlineclick();
    void cmbFontChange();
    void MakeFonts();
    // Labels grow, and folders shorten, to show their texts whole at the dialog's fonts.
    void fitTexts();

    void loadUserData();
    void ApplyUserConfigs();
    void saveUserData();
    void loadBackupInfo();
    void ApplyBackupInfo();
    void saveBackupInfo();
    void loadPlugins();
    void loadCalendar();
    void ApplyCalendarConfigs();
    void saveCalendar();
    void loadReminderConfig();
    void ApplyReminderConfigs();
    void saveReminderConfig();

    void turnStayOnTopIfActive_On();
    void turnStayOnTopIfActive_Off();

    // Runs a handler; an exception shows the dialog's error box and the dialog stays open.
    void guarded(const std::function<void()>& handler);

    // Replaceable for tests: the backup and restore windows (the restore answers whether it restored).
    std::function<void(const QString&, const QString&, bool, uint64_t)> runBackup;
    std::function<bool(const QString&, const QString&, bool, uint64_t)> runRestore;

protected:
    void reject() override; // Esc and a close by the window manager cancel
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool previewKey(int key); // F1 and F12, whichever control has the focus
    bool isDragSurface(QObject* watched) const;
    QWidget* makePage(int index, const QString& name);
    void buildFrame();
    void buildInfoPage();
    void buildBackupPage();
    void buildControlsPage();
    void buildFontsPage();
    void buildLayoutPage();
    void buildReminderPage();
    void buildSkinsPage();
    void selectCurrentSkin();
    void showSkinPreview(const QString& folder);
    bool previewPending_ = false;
    QString previewFolder_;
    void disableBackupPage();
    void connectGuarded(TQWColorButton* button, void (TConfigForm::*handler)());
    void connectGuarded(TPictureButton* button, void (TConfigForm::*handler)());
    void connectGuarded(TRadioGroup* group, void (TConfigForm::*handler)());
    void connectGuarded(QComboBox* list, void (TConfigForm::*handler)());

    void showErrorMessage(const QString& text);
    void displayLoadMessage(TInternalLoadSaveState state, const QString& fileName);
    void displayErrorMessageLockedFileOnSave(const QString& fileName);
    // Runs a write of fileName; an exception counts as a locked file. Any failure shows the save message.
    TInternalLoadSaveState writeFile(const QString& fileName, const std::function<TInternalLoadSaveState()>& write);

    QPixmap pageBackground_;
    QString DatabasePath;      // with a trailing '/'
    QString storedSkinFolder_; // as User.xml held it, before the page gave it a trailing '/'
    uint8_t StartPage;
    uint64_t MainHandle;
};

// The dialog while ConfigIt runs.
extern QPointer<TConfigForm> ConfigForm;

// The size lists: "Automatic", then "6" .. "26"; a stored value is the entry number.
QStringList fontSizeEntries();
// The hot-key list of 69 entries, in the order of the codes they stand for.
QStringList hotKeyEntries();
int hotKeyEntryOfCode(int code);
int hotKeyCodeOfEntry(int entry);
// The last backup's time as the Backup page shows it ("Tue, Mar.05, 14:07 "); empty for year 1900 or before.
QString lastBackupTimeText(const TBackupInfo& info, const QLocale& locale);
