// Leaving the program: the close request of the window saves what changed, in a fixed order, and ends.
#include "mainwindow/CVMainSRC.h"

#include "shell/CategoryBar.h"
#include "shell/ColumnFiles.h"
#include "shell/MessageRoutines.h"
#include "shell/Trace.h"
#include "appointments/Appointments.h"
#include "appointments/AppointmentsController.h"
#include "categories/CategoryStore.h"
#include "categories/PrintCommands.h"
#include "pages/PagesAndTabs.h"
#include "platform/FileSystem.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

// The per-run files that only this run uses. PENDING: the play list, with its command.
void deleteRunFiles(TCategoryStore& store, TPrintCommands& printing)
{
    const QString renameFile = store.dataPath + store.GetRenameFileName();
    if (platform::fileExists(renameFile))
        platform::removeFile(renameFile);
    printing.deleteOutTextFile();
}

} // namespace

void TForm1::ExitCorvellum(bool forceExit)
{
    try {
        if (!pages->edtRename->isHidden())
            pages->RenameFinished();
        const int answer = forceExit ? CONFIRM_NO : appointments->doNotCloseWatchDate();
        if (answer == CONFIRM_YES) {
            minimizeCorvellum();
            return;
        }
        if (answer != CONFIRM_NO)
            return;
        if (!leaveDespiteUnsavedCategory())
            return;
        leaving_ = true;
        deleteRunFiles(*store, *printing);
        tmrAnwendungsStart->stop();
        tmrAnwendungStartOneSecond->stop();
        appointments->stopWatcher();
        FormClose();
        terminateApplication();
    } catch (...) {
        showGuardedException(QStringLiteral("ExitCorvellum"));
    }
}

bool TForm1::leaveDespiteUnsavedCategory()
{
    if (skipSaveOnClose || emergencyExit())
        return true;
    // The category is saved first, so that a failure can still be answered while the program runs.
    store->SaveCategory();
    if (!store->categoryChanged || emergencyExit())
        return true;
    if (!askYesNo(QStringLiteral("The category \"%1\" could not be saved. If you leave now, your changes to it are "
                                 "lost.\r\n\r\nDo you want to leave without saving the category?")
                      .arg(store->getCategoryName())))
        return false;
    // Leaving without the category: give up this copy's lock so that other copies can edit it.
    store->categoryChanged = false;
    platform::setReadOnly(store->getCategoryFileAndPath(), false);
    return true;
}

void TForm1::FormClose()
{
    releaseUserHotkey();
    if (skipSaveOnClose)
        return;
    try {
        appointments->saveReminder(); // the appointment panel's settings and the appointments
        appointmentsArea->saveCalendar();
        columns->saveColumns();
        saveUserData();
        leaveSpecialModes();
        store->SaveCategory();
    } catch (...) {
        traceMessage(QStringLiteral("Exception"));
    }
}

void TForm1::minimizeCorvellum()
{
    if (categoryBar->categoryMoveRunning)
        return;
    if (!pages->edtRename->isHidden())
        pages->RenameFinished();
    userData.userFormPositionLeft = x();
    userData.userFormPositionTop = y();
    userDataChanged = true;
    saveUserData();
    store->SaveCategory();
    // Until the tray icon exists, tray mode minimizes to the task bar as well.
    showMinimized();
}

void TForm1::ExitNoSaveClick()
{
    try {
        deleteRunFiles(*store, *printing);
    } catch (...) {
        showGuardedException(QStringLiteral("ExitNoSaveClick-Delete Files"));
    }
    try {
        saveUserData();
    } catch (...) {
        showGuardedException(QStringLiteral("ExitNoSaveClick"));
    }
    // This copy's locks are given up; neither the category nor the columns are written.
    if (store->categoryChanged)
        platform::setReadOnly(store->getCategoryFileAndPath(), false);
    for (int n = 1; n <= COLUMN_COUNT; ++n) {
        if (columns->columnChanged[size_t(n - 1)])
            platform::setReadOnly(columns->columnPath(n), false);
    }
    terminateApplication();
}

void TForm1::clearOtherChangedFlags()
{
    userDataChanged = false;
    appointmentsArea->clearChangedFlags();
    pluginsChanged = false;
    reminderConfigChanged = false;
    if (TReminderList* list = appointments->list())
        list->reminderDataChanged = false;
    columns->columnChanged.fill(false);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The application asks its windows to close when it quits: the saves have run (or must not run) then.
    if (closing_ || emergencyExit()) {
        event->accept();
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
    event->accept();
}
