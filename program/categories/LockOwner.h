#pragma once
// Who set a category file's read-only lock, as far as this user on this machine can tell. The lock
// itself stays the read-only attribute, which every copy reads the same way; beside it, the copy that
// takes the lock leaves a note in the user's state folder, which outlives a login and a restart: the
// file's identity and the time of its last status change right after the lock was set, the copy's own
// process, and the machine and boot it ran in. A later copy can so tell a lock whose owner has ended (a
// crash, a restart) from one that lives. Another machine, another user, a lock set or cleared again
// since (by anyone), or a note that cannot be read leaves the owner unknown.
#include "platform/ProcessIdentity.h"

#include <QDateTime>
#include <QString>

struct TLockOwner {
    platform::ProcessIdentity process;
    platform::BootIdentity boot;
    static TLockOwner thisCopy() { return {platform::currentProcess(), platform::currentBoot()}; }
};

// $XDG_STATE_HOME/corvellum/locks, else ~/.local/state/corvellum/locks; empty when neither is known.
QString lockNotesFolder();
// Notes that owner has just set the read-only lock of path.
void noteLockTaken(const QString& notesFolder, const QString& path, const TLockOwner& owner = TLockOwner::thisCopy());
// Notes that owner is about to set the lock, so that a copy ended between the lock and its note leaves a lock
// that can still be told ended.
void noteLockBeingTaken(const QString& notesFolder, const QString& path,
    const TLockOwner& owner = TLockOwner::thisCopy(), qint64 nowSecs = QDateTime::currentSecsSinceEpoch());
// Sets path's read-only lock with this copy's notes around it; false when the attribute could not be set.
bool takeLockWithNote(const QString& notesFolder, const QString& path);
// True only when path is read-only, its lock is still the one a note describes, the note comes from this
// machine, and the copy that set it no longer runs: a process of this boot that has ended, or any process
// of an earlier boot.
bool lockOwnerHasEnded(const QString& notesFolder, const QString& path);
// Clears path's lock when its owner has ended as above; true when it did.
bool takeOverLockOfEndedOwner(const QString& notesFolder, const QString& path);
