#pragma once
// The one message for a lock whose note could not be written (categories/LockOwner.h): the lock stands, but
// a start after a crash cannot tell that its copy has ended and asks the user about it instead.
#include <QString>

// Said once per run and folder; nothing for an unknown folder (no home folder to keep notes in).
void reportUnwrittenLockNote(const QString& notesFolder);
QString unwrittenLockNoteText(const QString& notesFolder);
