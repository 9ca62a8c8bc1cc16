/*
 * Replaces a category file in steps that never leave a partly written file under its name. The
 * bytes go first to a temporary file beside it, then this copy's lock is given back, then the
 * temporary file is renamed over the target. Each failure removes the temporary file. A failed
 * rename also takes the lock back.
 */
#include "categories/CategorySaveFile.h"

#include "categories/LockOwner.h"
#include "platform/FileFaults.h"
#include "platform/FileSystem.h"
#include "shared/FileOperations.h"

#include <QFileInfo>

bool writeCategoryFileAtomically(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    const QString temp = buildTempFileName(info.absolutePath(), info.fileName());
    // "ERROR" is what buildTempFileName returns when it finds no temporary name; nothing has been
    // written yet.
    if (temp == QLatin1StringView("ERROR"))
        return false;
    if (!platform::writeFileBytes(temp, bytes)) {
        platform::removeFile(temp);
        return false;
    }
    platform::crashPoint("category-save:written");
    // Only this copy's lock is cleared: a file that another copy locked meanwhile is not written over.
    const bool wasLocked = platform::isReadOnly(path);
    // False when the read-only lock belongs to another copy: the target stays untouched.
    if (wasLocked && !giveBackOwnLock(lockNotesFolder(), path)) {
        platform::removeFile(temp);
        return false;
    }
    platform::crashPoint("category-save:unlocked");
    if (!platform::renameReplacing(temp, path)) {
        platform::removeFile(temp);
        if (wasLocked)
            takeLockWithNote(lockNotesFolder(), path);
        return false;
    }
    platform::crashPoint("category-save:renamed");
    return true;
}
