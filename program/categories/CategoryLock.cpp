// The edit lock: the copy that changes a category first makes its file read-only and holds it until
// it saves; a newer file time means another copy saved the category since this copy read it.
#include "categories/CategoryStore.h"

#include "categories/CategoryContent.h"
#include "categories/LockOwner.h"
#include "pages/PagesAndTabs.h"
#include "platform/MessageBoxes.h"
#include "shared/GeneralHelperLibrary.h"
#include "shell/LockNoteWarning.h"
#include "shell/LockTakeover.h"
#include "shell/MessageRoutines.h"
#include "shell/StayOnTop.h"
#include "shell/Trace.h"

#include <QLineEdit>

bool TCategoryStore::AktuelleKategorieZeitstempelGeaendert()
{
    try {
        return platform::fileTime(getCategoryFileAndPath()) != categoryFileTime;
    } catch (...) {
        showGuardedException(QStringLiteral("AktuelleKategorieZeitstempelGeändert"));
        return true;
    }
}

bool TCategoryStore::AktuelleKategorieSchreibgeschuetztUndNichtSelberGeaendert()
{
    try {
        return platform::isReadOnly(getCategoryFileAndPath()) && !categoryChanged;
    } catch (...) {
        showGuardedException(QStringLiteral("AktuelleKategorieSchreibgeschütztUndNichtSelberGeändert"));
        return true;
    }
}

bool TCategoryStore::UNlockActualCategory()
{
    try {
        // Only this copy's own lock: one that another copy took meanwhile stays with it.
        return giveBackOwnLock(lockNotesFolder(), getCategoryFileAndPath());
    } catch (...) {
        showGuardedException(QStringLiteral("UNlockActualCategory"));
        return false;
    }
}

bool TCategoryStore::lockActualCategory()
{
    try {
        if (AktuelleKategorieZeitstempelGeaendert()) {
            if (categoryChanged)
                showError(QStringLiteral(
                    "Error in lockActualCategory: Category is changed but the timestamp is also changed!"));
            // The file wins: what another copy saved replaces what is shown here.
            ReloadAndRestoreCategory();
            host_.beep();
            host_.testColumnsTimestampAndReloadIfChanged();
        }
        // A lock left by a copy on this machine that has ended (also before a restart) is no other user's:
        // it is taken over, after the moves that copy left unfinished with this category are settled.
        if (AktuelleKategorieSchreibgeschuetztUndNichtSelberGeaendert()) {
            const TLockTakeover takeover
                = takeOverLockAfterMoves(dataPath, getCategoryFileAndPath(), movesNamingFile(getCategoryFilename()));
            if (takeover.taken) {
                showInformation(QStringLiteral("This category was still locked by a copy of Corvellum on this "
                                               "computer that has ended without saving it (for example in a "
                                               "crash). The lock has been taken over."));
            }
            if (takeover.filesChanged && AktuelleKategorieZeitstempelGeaendert()) {
                ReloadAndRestoreCategory();
                host_.testColumnsTimestampAndReloadIfChanged();
            }
        }
        if (AktuelleKategorieSchreibgeschuetztUndNichtSelberGeaendert()) {
            ReloadAndRestoreCategory();
            suspendStayOnTop();
            const QString text = QStringLiteral("This Category is write protected. It may be in use by another task or "
                                                "user.\r\nIf you are sure this is not the case, you can press 'Ignore' "
                                                "to remove the write protection!");
            traceDialogText(text);
            const auto answer
                = platform::showMessage(platform::MessageKind::CONFIRMATION, platform::MessageButtons::OK_IGNORE, text);
            if (answer == platform::MessageAnswer::IGNORE)
                platform::setReadOnly(getCategoryFileAndPath(), false);
            resumeStayOnTop();
            return false;
        }
        bool noted = true;
        takeLockWithNote(lockNotesFolder(), getCategoryFileAndPath(), &noted);
        if (!noted)
            reportUnwrittenLockNote(lockNotesFolder());
        categoryChanged = true;
        emit displaySaveButton();
        return true;
    } catch (...) {
        showGuardedException(QStringLiteral("lockActualCategory"));
        return false;
    }
}

QString TCategoryStore::GetRenameFileName()
{
    try {
        if (!renameFileNameMade_) {
            renameFileName_ = QStringLiteral("Rename_") + newGuidString() + QStringLiteral(".tmp");
            renameFileNameMade_ = true;
        }
        return renameFileName_;
    } catch (...) {
        showGuardedException(QStringLiteral("GetRenameFileName"));
        return QStringLiteral("Rename.tmp");
    }
}

void TCategoryStore::connectPages()
{
    pages_.edtRename->setMaxLength(MAX_CATEGORY_VALUE_LENGTH);
}
