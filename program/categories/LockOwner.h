#pragma once
// Who set a category file's read-only lock, as far as this session on this machine can tell. The lock
// itself stays the read-only attribute, which every copy reads the same way; beside it, the copy that
// takes the lock leaves a note in its runtime folder: the file's identity and the time of its last status
// change right after the lock was set, and the copy's own process. A later copy of the same session can
// so tell a lock whose owner has ended (a crash) from one that lives. Another machine, another session,
// a lock set or cleared again since (by anyone), or a note that cannot be read leaves the owner unknown.
#include "platform/ProcessIdentity.h"

#include <QString>

// Notes that owner has just set the read-only lock of path.
void noteLockTaken(const QString& runtimeDir, const QString& path,
    const platform::ProcessIdentity& owner = platform::currentProcess());
// True only when path is read-only, its lock is still the one a note of this session describes, and the
// copy that set it no longer runs.
bool lockOwnerHasEnded(const QString& runtimeDir, const QString& path);
