#pragma once
// Writing a category file so that its name always holds a complete file, and putting right what an
// interrupted save left in the data folder.
#include <QByteArray>
#include <QString>
#include <QStringList>

// Writes bytes to a complete, fsync'ed "<file name>_{GUID}.tmp" beside path, clears the read-only lock
// and renames the copy over path in one step. False on any failure: path then holds what it held
// before, with its lock as it was, and the temporary copy is gone.
bool writeCategoryFileAtomically(const QString& path, const QByteArray& bytes);

struct TInterruptedSaves {
    QStringList restored; // "01-01-Category.cvw (from <leftover>)"
    QStringList kept;     // complete leftover copies left for the user to look at
    int removed = 0;      // incomplete or redundant temporary files removed
};

// At start, for the files of ours in dataPath: a category or column file that is missing, too short to
// read or an empty category, with a complete leftover copy of it beside it, is restored from the newest
// such copy; incomplete temporary files older than maxAgeSeconds (no save takes that long) and leftover
// copies equal to their file are removed; other complete leftovers are kept and listed. Files that the
// repair question set aside are never touched.
TInterruptedSaves recoverInterruptedSaves(const QString& dataPath, qint64 maxAgeSeconds = 600);
// What to tell the user; empty when nothing was restored or kept.
QString interruptedSavesMessage(const TInterruptedSaves& saves, const QString& dataPath);
