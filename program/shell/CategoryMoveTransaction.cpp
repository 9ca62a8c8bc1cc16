#include "shell/CategoryMoveTransaction.h"

#include "categories/LockOwner.h"
#include "platform/FileFaults.h"
#include "platform/FileSystem.h"
#include "shared/FileOperations.h"
#include "shell/CategoryPlaces.h"

#include <QMap>
#include <stdexcept>

struct TMoveTransaction::Disk {
    std::array<std::optional<QString>, 2> files;              // the digests of both category files; empty: missing
    bool unreadable = false;                                  // a category file stands there but cannot be read now
    std::optional<QString> swap;                              // the third name's file, when it is there
    std::array<std::optional<TColumn>, COLUMN_COUNT> columns; // empty: missing or damaged
    std::array<TCategory, 2> entries;                         // the column files' entries of both numbers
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
    for (size_t i = 0; i < 2; ++i) {
        const QString path = categoryPath(int(i));
        if (!platform::fileExists(path))
            continue;
        try {
            disk.files[i] = fileMd5Hex(path);
        } catch (const std::runtime_error&) {
            disk.unreadable = true;
        }
    }
    const QString third = folder_ + move_.swapName;
    if (!move_.swapName.isEmpty() && platform::fileExists(third)) {
        try {
            disk.swap = fileMd5Hex(third);
        } catch (const std::runtime_error&) {
            disk.unreadable = true;
        }
    }
    for (int c = 1; c <= COLUMN_COUNT; ++c)
        disk.columns[size_t(c - 1)] = columnOnDisk(columnPath(c));
    for (size_t i = 0; i < 2; ++i) {
        const int number = move_.numbers[i];
        if (auto& column = disk.columns[size_t(columnOfCategory(number) - 1)])
            disk.entries[i] = entryIn(*column, number);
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
        if (disk.swap) {
            // Three renames stopped: the third name's file goes back under the missing name.
            const int missing = !disk.files[0] && disk.files[1] ? 0 : !disk.files[1] && disk.files[0] ? 1 : -1;
            if (missing >= 0) {
                if (!platform::renameNoReplace(folder_ + move_.swapName, categoryPath(missing))) {
                    result.swapFileKept = true;
                    return result;
                }
                result.restored = categoryFileNameOf(move_.numbers[size_t(missing)]);
                continue;
            }
            if (disk.swap == disk.files[0] || disk.swap == disk.files[1])
                platform::removeFile(folder_ + move_.swapName);
            else
                result.swapFileKept = true;
        }
        const std::optional<bool> exchanged = filesStandExchanged(move_, disk.files, disk.entries);
        if (!exchanged) {
            // A file gone for good, or both changed since in another way: nothing is touched.
            if (locks == TColumnLocks::OfEndedOwner)
                releaseColumns({});
            finish();
            result.settled = true;
            return result;
        }
        // Where the files stand; settled tells whether the names follow them.
        result.filesExchanged = *exchanged;
        result.outcome = *exchanged ? TMoveOutcome::Finished : TMoveOutcome::Undone;
        const std::array<bool, 2> preferred
            = goal == TSettleGoal::Undo ? std::array{false, true} : std::array{*exchanged, !*exchanged};
        std::optional<bool> order;
        QMap<int, TColumn> writes;
        for (const bool candidate : preferred) {
            if (failed[size_t(candidate)])
                continue;
            const std::array<std::optional<TCategory>, 2> entries = entriesToWrite(move_, candidate, disk.entries);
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
        if (*order != *exchanged && !reverse()) {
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
