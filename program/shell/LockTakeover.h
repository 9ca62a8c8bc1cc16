#pragma once
// Taking over the lock of a category or column file left by a copy on this computer that has ended. A copy
// that ended in a category move may have left the move's files or names half done: the moves it left that
// name the file are settled first (InterruptedMoves.h), and what that changed is told.
#include "shell/InterruptedMoves.h"

#include <QString>

struct TLockTakeover {
    bool taken = false;        // the file's lock is given up: the caller may take it
    bool filesChanged = false; // settling changed category or column files: the caller reloads what it shows
};

// Before a file that is not locked is written: the moves of copies that have ended that concerns picks are
// settled and told (a move that waits once a run). waiting: such a move, or a record that cannot be read now,
// may have left the file under another category's name; nothing may be written into it yet.
struct TMovesBeforeWriting {
    bool waiting = false;
    bool filesChanged = false; // as above
};
TMovesBeforeWriting settleMovesBeforeWriting(const QString& dataPath,
    const std::function<bool(const TCategoryMove&)>& concerns);

TLockTakeover takeOverLockAfterMoves(const QString& dataPath, const QString& path,
    const std::function<bool(const TCategoryMove&)>& concerns);
