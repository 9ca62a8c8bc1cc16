#include "shell/LockTakeover.h"

#include "categories/LockOwner.h"
#include "platform/FileSystem.h"
#include "shell/MessageRoutines.h"
#include "shell/Trace.h"

#include <QSet>

TLockTakeover takeOverLockAfterMoves(const QString& dataPath, const QString& path,
    const std::function<bool(const TCategoryMove&)>& concerns)
{
    const QString notesFolder = lockNotesFolder();
    if (!lockOwnerHasEnded(notesFolder, path))
        return {};
    TLockTakeover takeover;
    TInterruptedMoves moves = settleMovesOfEndedCopies(dataPath, notesFolder, concerns);
    takeover.filesChanged = moves.changedFiles();
    // A move that waits is told once a run, however often its lock is met.
    static QSet<QString> toldWaiting;
    TInterruptedMoves untold = moves;
    untold.waiting.clear();
    for (const QString& move : std::as_const(moves.waiting)) {
        if (!toldWaiting.contains(move))
            untold.waiting << move;
        toldWaiting << move;
    }
    const QString told = interruptedMovesMessage(untold, dataPath);
    if (!told.isEmpty())
        showInformation(told);
    // A move that cannot be settled yet may have left the files crossed: its lock stays until it is.
    if (!moves.waiting.isEmpty())
        return takeover;
    // Settling a move may have given the lock back already.
    takeover.taken = !platform::isReadOnly(path) || takeOverLockOfEndedOwner(notesFolder, path);
    if (takeover.taken)
        traceMessage(QStringLiteral("The lock of %1, left by a copy that has ended, is taken over").arg(path));
    return takeover;
}
