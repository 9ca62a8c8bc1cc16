#include "shell/CategoryMoveTransaction.h"

#include "categories/LockOwner.h"
#include "platform/FileFaults.h"
#include "platform/FileSystem.h"
#include "shared/FileOperations.h"
#include "shell/CategoryPlaces.h"

#include <QMap>

struct TMoveTransaction::Disk {
    TMoveOnDisk found;                                        // the two files, the third name, their entries
    bool unreadable = false;                                  // a file stands there but cannot be read now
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

bool TMoveTransaction::exchange()
{
    const QString a = categoryPath(0), b = categoryPath(1), third = folder_ + move_.swapName;
    switch (platform::exchangeFiles(a, b)) {
    case platform::ExchangeResult::Exchanged: return true;
    case platform::ExchangeResult::Failed: return false;
    case platform::ExchangeResult::Unsupported: break;
    }
    // Where the file system cannot exchange two names in one step, three renames through the third name do it.
    if (move_.swapName.isEmpty() || !platform::renameNoReplace(b, third))
        return false;
    platform::crashPoint("move:renamed-1");
    if (!platform::renameNoReplace(a, b))
        return false;
    platform::crashPoint("move:renamed-2");
    return platform::renameNoReplace(third, a);
}

int TMoveTransaction::apply()
{
    if (!platform::setReadOnly(categoryPath(0), false) || !platform::setReadOnly(categoryPath(1), false))
        return 1;
    if (exchange())
        return 0;
    // The third rename is the one that found the neighbour's old name free and still failed.
    return platform::fileExists(folder_ + move_.swapName) && !platform::fileExists(categoryPath(0)) ? 3 : 2;
}

bool TMoveTransaction::reverse()
{
    return exchange();
}

bool TMoveTransaction::finish()
{
    return platform::removeFile(recordPath_);
}

TMoveTransaction::Disk TMoveTransaction::read() const
{
    Disk disk;
    // A file that stands there and still gives no digest cannot be told apart from another.
    const auto digest = [&disk](const QString& path) -> std::optional<QString> {
        if (!platform::fileExists(path))
            return std::nullopt;
        std::optional<QString> md5 = fileMd5HexIfReadable(path);
        disk.unreadable = disk.unreadable || !md5;
        return md5;
    };
    for (size_t i = 0; i < 2; ++i)
        disk.found.fileDigests[i] = digest(categoryPath(int(i)));
    if (!move_.swapName.isEmpty())
        disk.found.swapDigest = digest(folder_ + move_.swapName);
    for (int c = 1; c <= COLUMN_COUNT; ++c)
        disk.columns[size_t(c - 1)] = columnOnDisk(columnPath(c));
    for (size_t i = 0; i < 2; ++i) {
        const int number = move_.numbers[i];
        if (auto& column = disk.columns[size_t(columnOfCategory(number) - 1)])
            disk.found.columnEntries[i] = entryIn(*column, number);
    }
    return disk;
}

bool TMoveTransaction::columnWritable(int column) const
{
    // A lock that the moving copy did not set belongs to a copy that may still change the column.
    return !platform::isReadOnly(columnPath(column))
        || lockNoteOwner(notesFolder_, columnPath(column)) == move_.lockOwner();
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
    // Each attempt reads the folder anew: a step that fails halfway leaves files that the next one puts right.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const Disk disk = read();
        if (disk.unreadable)
            return result; // nothing can be told now: the record stays
        const TMoveRepair repair = decideMoveRepair(move_, disk.found);
        if (repair.putSwapFileAt >= 0) {
            // Three renames stopped: the third name's file goes back under the missing name.
            const int missing = repair.putSwapFileAt;
            if (!platform::renameNoReplace(folder_ + move_.swapName, categoryPath(missing))) {
                result.swapFileKept = true;
                return result;
            }
            result.restored = categoryFileNameOf(move_.numbers[size_t(missing)]);
            continue;
        }
        if (repair.removeSwapFile)
            platform::removeFile(folder_ + move_.swapName);
        else if (disk.found.swapDigest)
            result.swapFileKept = true;
        if (repair.outcome == TMoveOutcome::Unknown) {
            // A file gone for good, or both changed since in another way: nothing is touched.
            if (locks == TColumnLocks::OfEndedOwner)
                releaseColumns({});
            finish();
            result.settled = true;
            return result;
        }
        // Where the files stand; settled tells whether the names follow them.
        const bool exchanged = repair.outcome == TMoveOutcome::Finished;
        result.filesExchanged = exchanged;
        result.outcome = repair.outcome;
        const std::array<bool, 2> preferred
            = goal == TSettleGoal::Undo ? std::array{false, true} : std::array{exchanged, !exchanged};
        std::optional<bool> order;
        QMap<int, TColumn> writes;
        for (const bool candidate : preferred) {
            if (failed[size_t(candidate)])
                continue;
            const std::array<std::optional<TCategory>, 2> entries
                = entriesToWrite(move_, candidate, disk.found.columnEntries);
            QMap<int, TColumn> needed;
            for (size_t i = 0; i < 2; ++i) {
                const int number = move_.numbers[i];
                const int column = columnOfCategory(number);
                if (!entries[i] || !disk.columns[size_t(column - 1)])
                    continue;
                if (!needed.contains(column))
                    needed[column] = *disk.columns[size_t(column - 1)];
                entryIn(needed[column], number) = *entries[i];
            }
            bool writable = true;
            for (auto it = needed.cbegin(); it != needed.cend() && writable; ++it)
                writable = columnWritable(it.key());
            if (writable) {
                order = candidate;
                writes = needed;
                break;
            }
            failed[size_t(candidate)] = true;
        }
        if (!order)
            return result; // neither order can be written now: the record stays
        if (*order != exchanged && !reverse()) {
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
        finish();
        result.settled = true;
        return result;
    }
    return result;
}
