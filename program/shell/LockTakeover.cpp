#include "shell/LockTakeover.h"

#include "categories/LockOwner.h"
#include "platform/FileSystem.h"
#include "shell/MessageRoutines.h"
#include "shell/Trace.h"

TLockTakeover takeOverLockAfterMoves(const QString& dataPath, const QString& path,
    const std::function<bool(const TCategoryMove&)>& concerns)
{
    const QString notesFolder = lockNotesFolder();
    if (!lockOwnerHasEnded(notesFolder, path))
        return {};
    TLockTakeover takeover;
    const TInterruptedMoves moves = settleMovesOfEndedCopies(dataPath, notesFolder, concerns);
    takeover.filesChanged = moves.changedFiles();
    const QString told = interruptedMovesMessage(moves, dataPath);
    if (!told.isEmpty())
        showInformation(told);
    // Settling a move may have given the lock back already.
    takeover.taken = !platform::isReadOnly(path) || takeOverLockOfEndedOwner(notesFolder, path);
    if (takeover.taken)
        traceMessage(QStringLiteral("The lock of %1, left by a copy that has ended, is taken over").arg(path));
    return takeover;
}
