#pragma once
// Who set a file's read-only lock (a category's or a column's), as far as this user on this machine can
// tell. The lock itself stays the read-only attribute, which every copy reads the same way; beside it, the
// copy that takes the lock leaves a note in the user's state folder, which outlives a login and a restart:
// the file's identity and the time of its last status change right after the lock was set, the copy's own
// process, and the machine and boot it ran in. A later copy can so tell a lock whose owner has ended (a
// crash, a restart) from one that lives. Another machine, another user, a lock set or cleared again since
// (by anyone), or a note that cannot be read leaves the owner unknown.
//
// A note is replaced in one rename of a complete, synced file, and it is written so that a copy killed
// between any two steps of taking, keeping or giving back a lock leaves either no lock, one that its note
// still describes, or, where the notes folder takes no note, one without a note (which no later copy can
// tell ended, so the user decides about it). A copy also remembers each lock it sets, so that it knows a
// lock without a note as its own while it runs.
#include "platform/ProcessIdentity.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

struct TLockOwner {
    platform::ProcessIdentity process;
    platform::BootIdentity boot;
    static TLockOwner thisCopy() { return {platform::currentProcess(), platform::currentBoot()}; }
    friend bool operator==(const TLockOwner& a, const TLockOwner& b)
    {
        return a.process == b.process && a.boot.machineId == b.boot.machineId && a.boot.bootId == b.boot.bootId;
    }
};

// $XDG_STATE_HOME/corvellum/locks, else ~/.local/state/corvellum/locks; empty when neither is known.
QString lockNotesFolder();
// Notes that owner has just set the read-only lock of path; false when the note could not be put in place.
bool noteLockTaken(const QString& notesFolder, const QString& path, const TLockOwner& owner = TLockOwner::thisCopy());
// Notes that owner is about to set the lock, so that a copy ended between the lock and its note leaves a lock
// that can still be told ended; false when the note could not be put in place.
bool noteLockBeingTaken(const QString& notesFolder, const QString& path,
    const TLockOwner& owner = TLockOwner::thisCopy(), qint64 nowSecs = QDateTime::currentSecsSinceEpoch());
// Sets path's read-only lock with this copy's notes around it; false when the attribute could not be set, or
// when path is read-only already by a lock that is not this copy's. A lock this copy holds already is left as
// it is. noteWritten, when given, tells whether the notes folder took the note: where it did not, an older
// note of path is removed before the lock is set (the lock is not taken where even that fails), so that no
// note describes the lock and no later copy takes it for an ended one's.
bool takeLockWithNote(const QString& notesFolder, const QString& path, bool* noteWritten = nullptr);
// The owner of path's lock as it stands: path is read-only and its lock is still the one a note describes,
// or the one this copy set itself, as it remembers. Empty otherwise.
std::optional<TLockOwner> lockNoteOwner(const QString& notesFolder, const QString& path);
// path is read-only by a lock of this copy's (above).
bool lockIsThisCopys(const QString& notesFolder, const QString& path);
// Clears path's lock only when it is this copy's; true when path is not read-only afterwards.
bool giveBackOwnLock(const QString& notesFolder, const QString& path);
// True only when the note's owner (above) comes from this machine and no longer runs: a process of this boot
// that has ended, or any process of an earlier boot.
bool lockOwnerHasEnded(const QString& notesFolder, const QString& path);
// Clears path's lock when its owner has ended as above; true when it did.
bool takeOverLockOfEndedOwner(const QString& notesFolder, const QString& path);
// Clears path's lock when its note still names owner; true when it did.
bool releaseLockOf(const QString& notesFolder, const QString& path, const TLockOwner& owner);
// Replaces path, which this copy holds locked, by a complete file of bytes that is locked from the start, so
// that the lock never lapses; the note describes the old file and the new one until the new one stands.
// False (path unchanged) when the new file could not be written or put in place. noteWritten as above.
bool replaceLockedFile(const QString& notesFolder, const QString& path, const QByteArray& bytes,
    bool* noteWritten = nullptr);
