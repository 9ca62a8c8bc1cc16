/*
 * Tells whether a read-only file is locked by one process: it scans each note file in the notes
 * folder for a line naming the file's inode and that process id.
 */
#include "LockNotes.h"

#include "ProgramCopy.h"

#include "platform/FileSystem.h"

#include <QDir>

namespace stress {

bool lockedBy(const QString& notesFolder, const QString& path, qint64 pid)
{
    const std::optional<platform::FileStatus> status = platform::fileStatus(path);
    if (!status || !platform::isReadOnly(path))
        return false;
    // Matching by inode lets any spelling of the path find the same notes.
    const QByteArray inode = QByteArray::number(quint64(status->inode));
    for (const QFileInfo& note : QDir(notesFolder).entryInfoList(QDir::Files)) {
        if (note.fileName().endsWith(u".tmp"))
            continue;
        for (const QByteArray& line : e2e::bytesOf(note.filePath()).split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            // Only lines of exactly seven space-separated fields count. For example, "1234 a b 42
            // c d e" matches inode 1234 held by pid 42.
            if (fields.size() == 7 && fields[0] == inode && fields[3] == QByteArray::number(pid))
                return true;
        }
    }
    return false;
}

} // namespace stress
