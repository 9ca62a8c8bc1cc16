#include "shell/CategoryMoveTransaction.h"

#include "categories/LockOwner.h"
#include "platform/FileFaults.h"
#include "platform/FileSystem.h"
#include "shared/FileOperations.h"
#include "shell/CategoryPlaces.h"

#include <QMap>

struct TMoveTransaction::Disk {
    TMoveOnDisk found;                                        // the three names and the two column entries
    std::array<std::optional<TColumn>, COLUMN_COUNT> columns; // empty: missing or damaged
};

namespace {

std::optional<TColumn> columnOnDisk(const QString& path)
{
    if (!platform::fileExists(path))
        return std::nullopt;
    const TColumn loaded = loadColumn(path);
    if (loaded.columnInternalLoadSaveState != RESULT_LOADSAVEOKAY)
        return std::nullopt;
    return loaded;
}

TCategory& entryIn(TColumn& column, int number)
{
    return column.columnCategories[size_t(buttonOfCategory(number) - 1)];
}

void renameIn(std::array<THolder, 3>& names, int from, int to)
{
    names[size_t(to)] = names[size_t(from)];
    names[size_t(from)] = THolder::Missing;
}

} // namespace

TMoveTransaction::TMoveTransaction(const QString& dataPath, const TCategoryMove& move, const QString& recordPath,
    const QString& notesFolder)
    : folder_(dataPath.endsWith(u'/') ? dataPath : dataPath + u'/')
    , move_(move)
    , recordPath_(recordPath)
    , notesFolder_(notesFolder)
{
}

std::optional<TMoveTransaction> TMoveTransaction::begin(const QString& dataPath, const TCategoryMove& move,
    const QString& notesFolder)
{
    const QString folder = dataPath.endsWith(u'/') ? dataPath : dataPath + u'/';
    const QString record = writeMoveRecord(folder, move);
    if (record.isEmpty())
        return std::nullopt;
    return TMoveTransaction(folder, move, record, notesFolder);
}

QString TMoveTransaction::categoryPath(int index) const
{
    return folder_ + categoryFileNameOf(move_.numbers[size_t(index)]);
}

QString TMoveTransaction::columnPath(int column) const
{
    return folder_ + columnFileNameOf(column);
}

QString TMoveTransaction::namePath(int name) const
{
    return name == kThirdName ? folder_ + move_.swapName : categoryPath(name);
}

bool TMoveTransaction::noteFilesAgain()
{
    return noteFilesOfMove(move_, folder_) && rewriteMoveRecord(recordPath_, move_);
}

bool TMoveTransaction::exchange()
{
    std::array<THolder, 3> unknown{};
    std::array<THolder, 3>& names = known_ ? *known_ : unknown;
    const QString a = namePath(0), b = namePath(1), third = namePath(kThirdName);
    switch (platform::exchangeFiles(a, b)) {
    case platform::ExchangeResult::Exchanged: std::swap(names[0], names[1]); return true;
    case platform::ExchangeResult::Failed: return false;
    case platform::ExchangeResult::Unsupported: break;
    }
    // Where the file system cannot exchange two names in one step, three renames through the third name do it.
    if (move_.swapName.isEmpty() || !platform::renameNoReplace(b, third))
        return false;
    renameIn(names, 1, kThirdName);
    platform::crashPoint("move:renamed-1");
    if (!platform::renameNoReplace(a, b))
        return false;
    renameIn(names, 0, 1);
    platform::crashPoint("move:renamed-2");
    if (!platform::renameNoReplace(third, a))
        return false;
    renameIn(names, kThirdName, 0);
    return true;
}

int TMoveTransaction::apply()
{
    known_ = std::array{THolder::First, THolder::Second, THolder::Missing};
    if (!platform::setReadOnly(categoryPath(0), false) || !platform::setReadOnly(categoryPath(1), false))
        return 1;
    if (exchange())
        return 0;
    // The third rename is the one that found the neighbour's old name free and still failed.
    return (*known_)[kThirdName] != THolder::Missing && (*known_)[0] == THolder::Missing ? 3 : 2;
}

bool TMoveTransaction::finish()
{
    return removeMoveRecord(recordPath_);
}

std::array<std::optional<platform::FileIdentity>, 3> TMoveTransaction::identitiesOnDisk() const
{
    std::array<std::optional<platform::FileIdentity>, 3> found;
    for (int name = 0; name < 3; ++name) {
        if (name != kThirdName || !move_.swapName.isEmpty())
            found[size_t(name)] = platform::fileIdentity(namePath(name));
    }
    return found;
}

std::optional<TMoveTransaction::Disk> TMoveTransaction::look() const
{
    Disk disk;
    if (known_) {
        disk.found.names = *known_;
    } else if (move_.byIdentity()) {
        const std::optional<platform::FileIdentity> folder = platform::fileIdentity(folder_);
        disk.found.names = holdersByIdentity(move_, identitiesOnDisk(),
            folder ? std::optional<uint64_t>(folder->device) : std::nullopt);
    } else {
        std::array<std::optional<QString>, 3> digests;
        for (int name = 0; name < 3; ++name) {
            const QString path = namePath(name);
            if ((name == kThirdName && move_.swapName.isEmpty()) || !platform::fileExists(path))
                continue;
            // A file that stands there and still gives no digest cannot be told apart from another.
            digests[size_t(name)] = fileMd5HexIfReadable(path);
            if (!digests[size_t(name)])
                return std::nullopt;
        }
        disk.found.names = holdersByDigest(move_, digests);
    }
    for (int c = 1; c <= COLUMN_COUNT; ++c)
        disk.columns[size_t(c - 1)] = columnOnDisk(columnPath(c));
    for (size_t i = 0; i < 2; ++i) {
        const int number = move_.numbers[i];
        if (auto& column = disk.columns[size_t(columnOfCategory(number) - 1)])
            disk.found.columnEntries[i] = entryIn(*column, number);
    }
    return disk;
}

bool TMoveTransaction::doStep(const TFileStep& step)
{
    const bool done = step.kind == TFileStep::RemoveName
        ? platform::removeLink(namePath(step.name))
        : platform::renameNoReplace(namePath(kThirdName), namePath(step.name));
    if (done && known_)
        known_ = afterStep(*known_, step);
    return done;
}

bool TMoveTransaction::columnWritable(int column, TColumnLocks locks) const
{
    const QString path = columnPath(column);
    if (!platform::isReadOnly(path) || lockNoteOwner(notesFolder_, path) == move_.lockOwner())
        return true;
    // The moving copy knows the locks it holds, also where their notes could not be written. A lock it did not
    // set belongs to a copy that may still change the column.
    return locks == TColumnLocks::HeldByThisCopy && move_.lockedColumns.contains(column);
}

bool TMoveTransaction::writeColumn(int column, const TColumn& entries, TColumnLocks locks)
{
    const QString path = columnPath(column);
    if (locks == TColumnLocks::HeldByThisCopy && platform::isReadOnly(path))
        return replaceLockedFile(notesFolder_, path, columnFileBytes(entries));
    // The moving copy has ended: the write gives its lock back.
    return saveColumn(entries, path, true) == 0;
}

void TMoveTransaction::releaseColumns(const QList<int>& written)
{
    for (const int column : move_.lockedColumns) {
        if (!written.contains(column))
            releaseLockOf(notesFolder_, columnPath(column), move_.lockOwner());
    }
}

TSettleResult TMoveTransaction::settle(TSettleGoal goal, TColumnLocks locks)
{
    TSettleResult result;
    std::array<bool, 2> failed{}; // an order (not exchanged, exchanged) that could not be reached
    // Each attempt looks anew: a step that fails halfway leaves files that the next one puts right.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::optional<Disk> disk = look();
        if (!disk)
            break; // nothing can be told now: the record waits
        const TMoveRepair repair = decideMoveRepair(move_, disk->found);
        result.swapFileKept = repair.keepsThirdName;
        if (repair.outcome == TMoveOutcome::Unknown) {
            // A file gone for good, or both changed since in another way: nothing is touched.
            if (locks == TColumnLocks::OfEndedOwner)
                releaseColumns({});
            result.outcome = TMoveOutcome::Unknown;
            result.settled = finish();
            return result;
        }
        // Where the files stand once every name holds a whole file.
        const bool exchanged = repair.outcome == TMoveOutcome::Finished;
        // A failed move goes back where it can; another copy's move is only finished as the files stand: a
        // copy that cannot write the names moves no file.
        const QList<bool> orders = goal == TSettleGoal::Undo ? QList<bool>{false, true} : QList<bool>{exchanged};
        std::optional<bool> order;
        QMap<int, TColumn> writes;
        for (const bool candidate : orders) {
            if (failed[size_t(candidate)])
                continue;
            const std::array<std::optional<TCategory>, 2> entries = candidate == exchanged
                ? repair.writeEntries
                : entriesToWrite(move_, candidate, disk->found.columnEntries);
            QMap<int, TColumn> needed;
            for (size_t i = 0; i < 2; ++i) {
                const int number = move_.numbers[i];
                const int column = columnOfCategory(number);
                if (!entries[i] || !disk->columns[size_t(column - 1)])
                    continue;
                if (!needed.contains(column))
                    needed[column] = *disk->columns[size_t(column - 1)];
                entryIn(needed[column], number) = *entries[i];
            }
            bool writable = true;
            for (auto it = needed.cbegin(); it != needed.cend() && writable; ++it)
                writable = columnWritable(it.key(), locks);
            if (writable) {
                order = candidate;
                writes = needed;
                break;
            }
            failed[size_t(candidate)] = true;
        }
        if (!order)
            break; // neither order can be written now: the files stay as they stand, the record waits
        bool stepsDone = true;
        for (const TFileStep& step : repair.steps) {
            stepsDone = doStep(step);
            if (!stepsDone)
                break;
            if (step.kind == TFileStep::PutThirdNameAt)
                result.restored = categoryFileNameOf(move_.numbers[size_t(step.name)]);
        }
        if (!stepsDone)
            continue;
        if (*order != exchanged && !exchange()) {
            failed[size_t(*order)] = true;
            continue;
        }
        result.filesExchanged = *order;
        result.outcome = *order ? TMoveOutcome::Finished : TMoveOutcome::Undone;
        bool written = true;
        for (auto it = writes.cbegin(); it != writes.cend() && written; ++it) {
            written = writeColumn(it.key(), it.value(), locks);
            if (written)
                result.columnsWritten << it.key();
        }
        if (!written) {
            failed[size_t(*order)] = true;
            continue;
        }
        if (locks == TColumnLocks::OfEndedOwner)
            releaseColumns(result.columnsWritten);
        result.settled = finish();
        return result;
    }
    // Not settled: where the files stand is what this copy's calls or the disk last said.
    if (const std::optional<Disk> disk = look()) {
        const TMoveRepair repair = decideMoveRepair(move_, disk->found);
        result.outcome = repair.outcome;
        result.filesExchanged = repair.outcome == TMoveOutcome::Finished;
        result.swapFileKept = repair.keepsThirdName;
    }
    return result;
}
