#pragma once
// What the save stress reads of the notes of the locks (categories/LockOwner.h) in the state folder.
#include <QString>

namespace stress {

// Whether path is read-only and a lock note on its file (being taken or taken) names process pid: the notes
// are looked up by the file's inode, whatever spelling of the path the program used.
bool lockedBy(const QString& notesFolder, const QString& path, qint64 pid);

} // namespace stress
