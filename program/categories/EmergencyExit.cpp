// Leaving at once after a file failure that could lose data: nothing more is written, so the read-only
// locks this copy holds stay set and no half-saved state replaces a file.
#include "categories/CategoryStore.h"

#include "mainwindow/MainWindowState.h"
#include "pages/PagesAndTabs.h"
#include "shell/MessageRoutines.h"

#include <QLineEdit>

bool TCategoryStore::emergencyExit() const
{
    return state_.emergencyExit();
}

void TCategoryStore::NotfallExitNixSpeichern(bool showMessage)
{
    state_.setEmergencyExit(true);
    if (!pages_.edtRename->isHidden())
        pages_.RenameFinished();
    window_.resetSearchState();
    window_.leaveSpecialModes();
    categoryChanged = false;
    window_.clearOtherChangedFlags();
    if (!saveError_.saveErrorReported() && showMessage) {
        showError(QStringLiteral("A File Error has occured! Corvellum will exit to prevent data loss.\r\nPlease report "
                                 "this bug to the Corvellum team at:\r\n")
            + QString::fromUtf16(CORVELLUM_SUPPORT_ADDRESS) + QStringLiteral("    Thank you!"));
        saveError_.setSaveErrorReported(true);
    }
    window_.ExitNoSaveClick();
}
