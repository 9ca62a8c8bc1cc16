// Leaving the program: the close request of the window saves what changed, in a fixed order, and ends.
#include "CVMainSRC.h"

#include "ColumnFiles.h"
#include "MessageRoutines.h"
#include "StartUpPending.h"
#include "Trace.h"
#include "categories/CategoryStore.h"
#include "pages/PagesAndTabs.h"
#include "platform/FileSystem.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

// The per-run files that only this run uses; the play list and the field print come with their commands.
void deleteRunFiles(TCategoryStore& store)
{
    const QString renameFile = store.dataPath + store.GetRenameFileName();
    if (platform::fileExists(renameFile))
        platform::removeFile(renameFile);
}

} // namespace

void TForm1::ExitCorvellum(bool forceExit)
{
    try {
        if (!pages->edtRename->isHidden())
            pages->RenameFinished();
        // Unless forced, the appointment watcher will ask here whether to stay in the background.
        (void)forceExit;
        deleteRunFiles(*store);
        tmrAnwendungsStart->stop();
        tmrAnwendungStartOneSecond->stop();
        FormClose();
        terminateApplication();
    } catch (...) {
        showGuardedException(QStringLiteral("ExitCorvellum"));
    }
}

void TForm1::FormClose()
{
    if (skipSaveOnClose)
        return;
    try {
        startUpSaveReminder(); // the appointment panel's settings and the appointments
        // The calendar's settings come with the calendar.
        columns->saveColumns();
        saveUserData();
        // Full-page view and freeform editing come later; nothing to leave yet.
        store->SaveCategory();
    } catch (...) {
        traceMessage(QStringLiteral("Exception"));
    }
}

void TForm1::ExitNoSaveClick()
{
    try {
        deleteRunFiles(*store);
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
    calendarChanged = false;
    pluginsChanged = false;
    reminderConfigChanged = false;
    reminderDataChanged = false;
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
    event->accept();
}
