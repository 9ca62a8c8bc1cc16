#pragma once
// Putting right what an interrupted category move left in the data folder: the record of a move whose copy
// has ended (CategoryMoveRecord.h), settled as its copy would have (CategoryMoveTransaction.h); the third
// name of a swap ("Rename_{GUID}.tmp") without a record; and a record that never came into place. A start
// does it for the whole folder before the column files are read, a copy that takes over a lock for the moves
// that name the locked file.
#include <QString>
#include <QStringList>
#include <functional>

struct TCategoryMove;

struct TInterruptedMoves {
    QStringList finished; // "Work (button 4 of column 1)": where the moved category stands now
    QStringList undone;   // the same, where it stayed
    QStringList unclear;  // "buttons 3 and 4 of column 1": a file changed since, nothing was touched
    QStringList restored; // category files put back from the third name of a swap
    QStringList kept;     // files of a swap that belong to no name we can tell
    QStringList waiting;  // moves that cannot be settled now (a record or file unreadable, a column locked by a
                          // live copy): nothing of them was touched
    int removed = 0;      // records and redundant files removed
    bool changedFiles() const { return !finished.isEmpty() || !undone.isEmpty() || !restored.isEmpty(); }
};

// The whole folder at start. Records of a copy that may still run (on this machine, or any other machine's,
// which cannot be asked) are left alone. notesFolder holds the notes of the locks (LockOwner.h).
TInterruptedMoves recoverInterruptedMoves(const QString& dataPath, const QString& notesFolder);
TInterruptedMoves recoverInterruptedMoves(const QString& dataPath);
// The records of copies that have ended that concerns picks (the file or column whose lock is taken over).
TInterruptedMoves settleMovesOfEndedCopies(const QString& dataPath, const QString& notesFolder,
    const std::function<bool(const TCategoryMove&)>& concerns);
// The moves that name a category file ("01-05-Category.cvw") or column (1..3).
std::function<bool(const TCategoryMove&)> movesNamingFile(const QString& fileName);
std::function<bool(const TCategoryMove&)> movesNamingColumn(int column);
// What to tell the user afterwards; empty when there is nothing to tell.
QString interruptedMovesMessage(const TInterruptedMoves& moves, const QString& dataPath);
