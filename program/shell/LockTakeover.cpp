#include "shell/LockTakeover.h"

#include "categories/LockOwner.h"
#include "platform/FileSystem.h"
#include "shell/MessageRoutines.h"
#include "shell/Trace.h"

#include <QSet>

TMovesBeforeWriting settleMovesBeforeWriting(const QString& dataPath,
    const std::function<bool(const TCategoryMove&)>& concerns)
{
    const TInterruptedMoves moves = settleMovesOfEndedCopies(dataPath, lockNotesFolder(), concerns);
    // A move that waits is told once a run, however often its files are met.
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
    return {!moves.waiting.isEmpty(), moves.changedFiles()};
}

TLockTakeover takeOverLockAfterMoves(const QString& dataPath, const QString& path,
    const std::function<bool(const TCategoryMove&)>& concerns)
{
    if (!lockOwnerHasEnded(lockNotesFolder(), path))
        return {};
    TLockTakeover takeover;
    const TMovesBeforeWriting moves = settleMovesBeforeWriting(dataPath, concerns);
    takeover.filesChanged = moves.filesChanged;
    // A move that cannot be settled yet may have left the files crossed: its lock stays until it is.
    if (moves.waiting)
        return takeover;
    // Settling a move may have given the lock back already.
    takeover.taken = !platform::isReadOnly(path) || takeOverLockOfEndedOwner(lockNotesFolder(), path);
    if (takeover.taken)
        traceMessage(QStringLiteral("The lock of %1, left by a copy that has ended, is taken over").arg(path));
    return takeover;
}
