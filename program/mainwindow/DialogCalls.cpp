// The library's dialogs called from the main window: about, configuration, backup; and the restart that
// a configuration change or a restore asks for.
#include "mainwindow/DialogCalls.h"

#include "mainwindow/CVMainSRC.h"
#include "shell/CategoryBar.h"
#include "shell/PluginsController.h"
#include "shell/MessageRoutines.h"
#include "shell/StayOnTop.h"
#include "shell/Trace.h"
#include "appointments/Appointments.h"
#include "appointments/AppointmentsController.h"
#include "categories/CategoryStore.h"
#include "categories/TextCaret.h"
#include "library/CvExports.h"
#include "mainwindow/CommandRegistry.h"
#include "pages/PagesAndTabs.h"
#include "platform/Hourglass.h"
#include "platform/ShellLauncher.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>

namespace {

const char16_t* utf16(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

// Gives the hourglass and the topmost state back however the call ends.
class DialogCallScope {
public:
    DialogCallScope()
    {
        platform::showHourglass();
        suspendStayOnTop();
    }
    ~DialogCallScope()
    {
        resumeStayOnTop();
        platform::hideHourglass();
    }
};

} // namespace

TLibraryCalls libraryExports()
{
    TLibraryCalls calls;
    calls.showWelcome = [] { ShowWelcome(); };
    calls.showAbout = [](bool stayOnTop, uint64_t handle) { ShowAbout(stayOnTop ? 1 : 0, handle); };
    calls.configIt
        = [](const QString& path, uint8_t page, uint64_t handle) { return ConfigIt(utf16(path), page, handle); };
    calls.backup = [](const QString& path, const QString& font, bool stayOnTop, uint64_t handle) {
        Backup(utf16(path), utf16(font), stayOnTop ? 1 : 0, handle);
    };
    calls.getDesignCategory = [](uint8_t design, const QString& font, bool stayOnTop, uint64_t handle) {
        return GetDesignCategory(design, utf16(font), stayOnTop ? 1 : 0, handle);
    };
    calls.getDesignPage = [](uint8_t design, const QString& font, bool stayOnTop, uint64_t handle) {
        return GetDesignPage(design, utf16(font), stayOnTop ? 1 : 0, handle);
    };
    return calls;
}

std::vector<TConfigReaction> configReactions(uint8_t code)
{
    using R = TConfigReaction;
    switch (code) {
    case CONFIG_SEVERALCHANGED:
        return {R::LOAD_CALENDAR, R::LOAD_REMINDER, R::PREVIEW_DATE, R::LOAD_USER_DATA, R::APPLY_USER_CONFIGURATION,
            R::APPLY_USER_LAYOUT, R::RELAYOUT, R::REFRESH_COLUMNS, R::WORD_WRAP};
    case CONFIG_USERCONFIGURATIONCHANGED: return {R::LOAD_USER_DATA, R::APPLY_USER_CONFIGURATION, R::REFRESH_COLUMNS};
    case CONFIG_USERLAYOUTCHANGED: return {R::LOAD_USER_DATA, R::APPLY_USER_LAYOUT, R::REFRESH_COLUMNS, R::WORD_WRAP};
    case CONFIG_CALENDARCHANGED: return {R::LOAD_CALENDAR};
    case CONFIG_REMINDERCHANGED: return {R::LOAD_REMINDER, R::PREVIEW_DATE};
    case CONFIG_USERFONTCHANGED:
        return {R::LOAD_USER_DATA, R::APPLY_USER_CONFIGURATION, R::APPLY_USER_LAYOUT, R::RELAYOUT, R::REFRESH_COLUMNS};
    default: return {};
    }
}

void TForm1::registerDialogCommands()
{
    commands_->add({
        {QStringLiteral("imgLogoShowAboutClick"), QStringLiteral("&About"), {}, QStringLiteral("About Corvellum")},
        {QStringLiteral("tbnConfigsClick"), QStringLiteral("&Configuration"), QStringLiteral("F10")},
        {QStringLiteral("mnuSkinClick"), QStringLiteral("&Skins"), {}, QStringLiteral("Select a new skin")},
        {QStringLiteral("mnuConfigPluginsClick"), QStringLiteral("Configure &Plugins"), {}, QStringLiteral("Plugins")},
        {QStringLiteral("mnuBackupClick"), QStringLiteral("&Backup Now"), QStringLiteral("F9"),
            QStringLiteral("Backup Corvellum database [F9]")},
    });
    commands_->attach(QStringLiteral("imgLogoShowAboutClick"), this, [this] { imgLogoShowAboutClick(); });
    commands_->attach(QStringLiteral("tbnConfigsClick"), this, [this] { LaunchConfigs(CONFIGPAGE_INFO); });
    commands_->attach(QStringLiteral("mnuSkinClick"), this, [this] { LaunchConfigs(CONFIGPAGE_SKINS); });
    commands_->attach(QStringLiteral("mnuConfigPluginsClick"), this, [this] { LaunchConfigs(CONFIGPAGE_PLUGINS); });
    commands_->attach(QStringLiteral("mnuBackupClick"), this, [this] { mnuBackupClick(); });
    commands_->addStateRule([this] {
        const bool free = !state_->freeformModeOn();
        for (const char* name : {"tbnConfigsClick", "mnuSkinClick", "mnuConfigPluginsClick", "mnuBackupClick"})
            commands_->setEnabled(QLatin1String(name), free);
    });
}

void TForm1::imgLogoShowAboutClick()
{
    suspendStayOnTop();
    libraryCalls.showAbout(userData.userWindowStayOnTop, uint64_t(winId()));
    resumeStayOnTop();
}

void TForm1::saveBeforeDialog()
{
    // The dialogs read the files: freeform editing and the full-page view end first, so what they
    // changed is written.
    leaveSpecialModes();
    store_->SaveCategory();
    saveUserData();
    appointments_->saveReminder();
}

void TForm1::LaunchConfigs(uint8_t startPage)
{
    if (configRunning_)
        return;
    configRunning_ = true;
    saveBeforeDialog();
    // The dialog writes Calendar.xml whole: the calendar's place and visibility must be the ones on screen.
    appointmentsArea_->saveCalendar();
    uint8_t code = CONFIG_NOCHANGE;
    {
        DialogCallScope scope;
        code = libraryCalls.configIt(dataPath, startPage, uint64_t(winId()));
    }
    missingFilesCompleted_ = false; // the next backup creates missing files again
    plugins_->pluginMenuOutdated = true;
    configRunning_ = false;
    if (code == CONFIG_RECOVERED) {
        // The restored files must win: nothing of this run is written again.
        skipSaveOnClose_ = true;
        Restart();
        return;
    }
    if (code == CONFIG_RESTART) {
        if (!categorySavedForRestart())
            return;
        skipSaveOnClose_ = true;
        Restart();
        return;
    }
    applyConfigReactions(configReactions(code));
}

bool TForm1::categorySavedForRestart()
{
    if (!store_->categoryChanged)
        return true;
    store_->SaveCategory();
    if (!store_->categoryChanged)
        return true;
    return askYesNo(QStringLiteral("The shown Category could not be saved.\r\nCorvellum must restart to apply the "
                                   "new setting. Restart now and lose the unsaved changes?"));
}

void TForm1::applyConfigReactions(const std::vector<TConfigReaction>& reactions)
{
    for (TConfigReaction reaction : reactions) {
        switch (reaction) {
        case TConfigReaction::LOAD_CALENDAR: appointmentsArea_->loadCalendar(); break;
        case TConfigReaction::LOAD_REMINDER: appointments_->loadReminder(); break;
        case TConfigReaction::PREVIEW_DATE: appointmentsArea_->bar->PreviewDateEin(); break;
        case TConfigReaction::LOAD_USER_DATA: loadUserData(); break;
        case TConfigReaction::APPLY_USER_CONFIGURATION: applyUserDataConfiguration(); break;
        case TConfigReaction::APPLY_USER_LAYOUT: applyUserDataLayout(); break;
        case TConfigReaction::RELAYOUT: relayout(); break;
        case TConfigReaction::REFRESH_COLUMNS: categoryBar_->refreshColumns(); break;
        case TConfigReaction::WORD_WRAP: performWordWrap(pages_->elements(), userData.userWordWrap); break;
        }
    }
}

void TForm1::mnuBackupClick()
{
    if (backupRunning_)
        return;
    backupRunning_ = true;
    saveBeforeDialog();
    {
        DialogCallScope scope;
        completeAllMissingFiles(); // every category and column file, so the backup finds them all
        libraryCalls.backup(dataPath, userData.userFontMain, userData.userWindowStayOnTop, uint64_t(winId()));
    }
    backupRunning_ = false;
}

void TForm1::Restart()
{
    try {
        // A new copy asks the running one to come to the front; this one must no longer answer, or the new
        // copy would hand over to a copy that is leaving and no copy would be left.
        if (instanceListener_)
            instanceListener_->stop();
        // The server gives a key to one program only: the new copy's hot key must find it free.
        releaseUserHotkey();
        platform::shellLauncher().startProgram(QCoreApplication::applicationFilePath(), {}, dataPath);
        ExitCorvellum(true);
    } catch (...) {
        showGuardedException(QStringLiteral("Restart"));
    }
}
