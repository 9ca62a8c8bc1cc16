#pragma once
// Putting right what an interrupted category move left in the data folder, at start before the column
// files are read: the record of a move whose copy has ended (CategoryMoveRecord.h), the third name of a
// swap ("Rename_{GUID}.tmp") and a record that never came into place.
#include <QString>
#include <QStringList>

struct TInterruptedMoves {
    QStringList finished; // "Work (button 4 of column 1)": where the moved category stands now
    QStringList undone;   // the same, where it stayed
    QStringList unclear;  // "buttons 3 and 4 of column 1": a file changed since, nothing was touched
    QStringList restored; // category files put back from the third name of a swap
    QStringList kept;     // files of a swap that belong to no name we can tell
    int removed = 0;      // records and redundant files removed
};

// Records of a copy that still runs (on this machine; elsewhere younger than maxAgeSeconds) are left alone.
TInterruptedMoves recoverInterruptedMoves(const QString& dataPath, qint64 maxAgeSeconds = 600);
// What to tell the user afterwards; empty when there is nothing to tell.
QString interruptedMovesMessage(const TInterruptedMoves& moves, const QString& dataPath);
