// Leaving the program: the close request of the window saves what changed, in a fixed order, and ends.
#include "mainwindow/CVMainSRC.h"
#include "categories/SearchController.h"

#include "shell/CategoryBar.h"
#include "shell/ColumnFiles.h"
#include "shell/PluginsController.h"
#include "shell/MessageRoutines.h"
#include "shell/Trace.h"
#include "appointments/Appointments.h"
#include "appointments/AppointmentsController.h"
#include "categories/CategoryStore.h"
#include "categories/PrintCommands.h"
#include "pages/PagesAndTabs.h"
#include "mainwindow/MainWindowState.h"
#include "shell/SaveIndicator.h"
#include "shell/WindowFrame.h"
#include "platform/FileSystem.h"
#include "platform/HotKeys.h"
#include "platform/MessageBoxes.h"

#include "categories/TextTools.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

// Runs one final save; a failure is reported and the next save still runs.
void guardedSave(const QString& operation, const std::function<void()>& save)
{
    try {
        save();
    } catch (...) {
        traceMessage(QStringLiteral("Exception"));
        showGuardedException(operation);
    }
}

} // namespace

void TForm1::deleteRunFiles()
{
    for (const QString& name : {store_->GetRenameFileName(), textTools_->outListFile()}) {
        const QString file = store_->dataPath + name;
        if (!name.isEmpty() && platform::fileExists(file))
            platform::removeFile(file);
    }
    printing_->deleteOutTextFile();
}

bool TForm1::programBusy() const
{
    return store_->savingCategory || store_->loadingCategory || platform::messageBoxesOpen() > 0
        || QApplication::activeModalWidget() != nullptr || configRunning_ || backupRunning_;
}

void TForm1::ExitCorvellum(bool forceExit)
{
    try {
        if (!pages_->edtRename->isHidden())
            pages_->RenameFinished();
        const int answer = forceExit ? CONFIRM_NO : appointments_->doNotCloseWatchDate();
        if (answer == CONFIRM_YES) {
            minimizeCorvellum();
            return;
        }
        if (answer != CONFIRM_NO)
            return;
        if (!leaveDespiteUnsavedCategory())
            return;
        leaving_ = true;
        deleteRunFiles();
        tmrAnwendungsStart_->stop();
        tmrAnwendungStartOneSecond_->stop();
        appointments_->stopWatcher();
        saveIndicator_->tmrHideSavingImage->stop();
        FormClose();
        // Nobody is there to decide about a category that could not be saved: the emergency exit writes
        // nothing more and keeps its lock, so the next start knows the copy ended without saving it.
        if (sessionEnding_ && store_->categoryChanged && !emergencyExit()) {
            store_->NotfallExitNixSpeichern(true);
            return;
        }
        terminateApplication();
    } catch (...) {
        showGuardedException(QStringLiteral("ExitCorvellum"));
    }
}

bool TForm1::leaveDespiteUnsavedCategory()
{
    // At the end of a session the category saves last, as leaving saves it; nobody could answer for it here.
    if (skipSaveOnClose_ || emergencyExit() || sessionEnding_)
        return true;
    // The category is saved first, so that a failure can still be answered while the program runs.
    store_->SaveCategory();
    if (!store_->categoryChanged || emergencyExit())
        return true;
    if (!askYesNo(QStringLiteral("The category \"%1\" could not be saved. If you leave now, your changes to it are "
                                 "lost.\r\n\r\nDo you want to leave without saving the category?")
                      .arg(store_->getCategoryName())))
        return false;
    // Leaving without the category: give up this copy's lock so that other copies can edit it (a lock that
    // another copy took meanwhile stays its own).
    store_->categoryChanged = false;
    store_->UNlockActualCategory();
    return true;
}

void TForm1::FormClose()
{
    releaseUserHotkey();
    if (skipSaveOnClose_)
        return;
    saveWhatLeavingSaves(true);
}

void TForm1::saveWhatLeavingSaves(bool endEditingModes)
{
    // Each save under its own guard: an early failure must not cost the category, which saves last.
    guardedSave(QStringLiteral("FormClose-saveReminder"), [this] { appointments_->saveReminder(); });
    guardedSave(QStringLiteral("FormClose-saveCalendar"), [this] { appointmentsArea_->saveCalendar(); });
    guardedSave(QStringLiteral("FormClose-saveColumns"), [this] { columns_->saveColumns(); });
    guardedSave(QStringLiteral("FormClose-saveUserData"), [this] { saveUserData(); });
    if (endEditingModes)
        guardedSave(QStringLiteral("FormClose-leaveSpecialModes"), [this] { leaveSpecialModes(); });
    // Freeform editing decides about its page when it ends.
    if (endEditingModes || !state_->freeformModeOn())
        guardedSave(QStringLiteral("FormClose-SaveCategory"), [this] { store_->SaveCategory(); });
}

void TForm1::minimizeCorvellum()
{
    if (categoryBar_->categoryMoveRunning)
        return;
    if (!pages_->edtRename->isHidden())
        pages_->RenameFinished();
    userData.userFormPositionLeft = x();
    userData.userFormPositionTop = y();
    userDataChanged = true;
    saveUserData();
    if (!state_->maximizeModeOn() && !state_->freeformModeOn())
        store_->SaveCategory();
    // Hidden only where a tray icon can bring the window back; asked now, since a tray may have gone.
    frame_->ShowInTrayOrBar();
    if (frame_->trayModeActive()) {
        hide();
    } else {
        showMinimized();
    }
}

void TForm1::ApplicationEventsOnMinimize()
{
    if (!state_->maximizeModeOn() && !state_->freeformModeOn() && !programBusy())
        store_->SaveCategory();
}

void TForm1::ApplicationEventsOnRestore()
{
    if (programBusy())
        return;
    move(userData.userFormPositionLeft, userData.userFormPositionTop);
    if (store_->AktuelleKategorieZeitstempelGeaendert())
        store_->ReloadAndRestoreCategory();
    columns_->testColumnsTimestampAndReloadIfChanged();
}

void TForm1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || state_->startingUp() || closing_)
        return;
    const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    const bool wasMinimized = before & Qt::WindowMinimized;
    if (isMinimized() && !wasMinimized)
        ApplicationEventsOnMinimize();
    else if (!isMinimized() && wasMinimized)
        ApplicationEventsOnRestore();
}

void TForm1::FormOnClose()
{
    try {
        platform::unregisterHotKey(quint64(winId()), 1);
    } catch (...) {
    }
}

void TForm1::ExitNoSaveClick()
{
    try {
        deleteRunFiles();
    } catch (...) {
        showGuardedException(QStringLiteral("ExitNoSaveClick-Delete Files"));
    }
    try {
        appointmentsArea_->saveReminderConfig();
        saveUserData();
    } catch (...) {
        showGuardedException(QStringLiteral("ExitNoSaveClick"));
    }
    // This copy's locks are given up, and only they; neither the category nor the columns are written.
    if (store_->categoryChanged)
        store_->UNlockActualCategory();
    for (int n = 1; n <= COLUMN_COUNT; ++n) {
        if (columns_->columnChanged[size_t(n - 1)])
            columns_->releaseLock(n);
    }
    terminateApplication();
}

void TForm1::clearOtherChangedFlags()
{
    userDataChanged = false;
    appointmentsArea_->clearChangedFlags();
    plugins_->pluginsChanged = false;
    reminderConfigChanged = false;
    if (TReminderList* list = appointments_->list())
        list->reminderDataChanged = false;
    columns_->columnChanged.fill(false);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The application asks its windows to close when it quits: the saves have run (or must not run) then.
    if (closing_ || emergencyExit()) {
        FormOnClose();
        event->accept();
        return;
    }
    // A search switches categories between its steps: leave after it, never in the middle of one.
    if (state_->searchRunning()) {
        event->ignore();
        searchArea_->whenIdle([this] { close(); });
        return;
    }
    closing_ = true;
    event->ignore();
    ExitCorvellum(true);
    if (!leaving_) {
        // The user chose to stay with an unsaved category.
        closing_ = false;
        return;
    }
    FormOnClose();
    event->accept();
}
