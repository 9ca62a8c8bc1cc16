/*
 * Scans the data folder for what interrupted category moves left behind and settles it. A
 * MoveRecovery works in two passes that must run in this order. First, settleRecords reads every
 * move record, settles those whose owning process has ended, and notes the swap names still
 * claimed. Then cleanSwapFiles handles the remaining swap files, skipping any that a record
 * claims. Everything done is gathered into one TInterruptedMoves, which interruptedMovesMessage
 * turns into text for the user. The take-over path runs only the first pass, narrowed by a
 * predicate on the move.
 */
#include "shell/InterruptedMoves.h"

#include "categories/LockOwner.h"
#include "shell/CategoryMoveRecord.h"
#include "shell/CategoryMoveTransaction.h"
#include "shell/CategoryPlaces.h"
#include "platform/FileSystem.h"
#include "shared/FileOperations.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

namespace {

// A braced GUID with hex digits of either case. It is used only inside anchored patterns, so file
// names must match as a whole.
const QString kGuid
    = QStringLiteral("\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}");

QString placeText(int number)
{
    return QStringLiteral("button %1 of column %2").arg(buttonOfCategory(number)).arg(columnOfCategory(number));
}

class MoveRecovery {
public:
    // The folder always ends in a slash, so file names can be appended directly.
    MoveRecovery(const QString& dataPath, const QString& notesFolder)
        : folder_(dataPath.endsWith(u'/') ? dataPath : dataPath + u'/')
        , notesFolder_(notesFolder)
    {
    }

    void settleRecords(const std::function<bool(const TCategoryMove&)>& concerns)
    {
        // The entries are sorted by name, so records are handled in a fixed order. The prefix
        // pattern also returns each record's temporary files, which are handled below.
        const QStringList records
            = QDir(folder_).entryList({kMoveRecordPrefix + QStringLiteral("*")}, QDir::Files, QDir::Name);
        static const QRegularExpression whole(
            QRegularExpression::anchoredPattern(kMoveRecordPrefix + kGuid + QStringLiteral("\\.tmp")));
        for (const QString& name : records) {
            const QString path = folder_ + name;
            bool unreadable = false;
            // Both placed records and temporary files are parsed. For a temporary file, a
            // successful parse means its write completed.
            const std::optional<TCategoryMove> move = readMoveRecord(path, &unreadable);
            if (whole.match(name).hasMatch()) {
                if (!move) {
                    // A record is put in place whole by one rename: one that cannot be read or told now
                    // still names a move, which waits until a start or a take-over can read it.
                    result_.waiting << QStringLiteral("the move noted in %1 (the file cannot be read now)").arg(name);
                    waitingRecord_ = true;
                } else if (!concerns(*move) || !platform::processHasEnded(move->owner, move->boot)) {
                    liveSwapNames_ << move->swapName;
                } else {
                    settle(*move, path);
                }
                continue;
            }
            // A record's temporary file: the write that made it has ended when no process holds it.
            if (platform::isBeingWritten(path))
                continue;
            if (move && (!concerns(*move) || !platform::processHasEnded(move->owner, move->boot)))
                continue; // its copy may still put it in place
            // Cutting the name just after the first ".tmp" gives the name the temporary file would
            // have been renamed to.
            const QString placed = name.left(name.indexOf(QStringLiteral(".tmp")) + 4);
            // A parsed temporary file whose placed record is absent means the rename never
            // happened. The column locks the move names are released under the move's lock owner.
            if (move && placed != name && !platform::fileExists(folder_ + placed)) {
                // Written whole but never put in place: the move never began, under the column locks it names.
                for (const int column : move->lockedColumns)
                    releaseLockOf(notesFolder_, folder_ + columnFileNameOf(column), move->lockOwner());
            }
            // Every temporary file that reaches this point is removed, whether it parsed or not.
            removeFile(path);
        }
    }

    // A third name that no record names: its notes go back where a category file is missing, or it goes
    // when a category file holds the same; otherwise it is kept.
    void cleanSwapFiles()
    {
        static const QRegularExpression swap(
            QRegularExpression::anchoredPattern(QStringLiteral("Rename_") + kGuid + QStringLiteral("\\.tmp")));
        const QStringList names = QDir(folder_).entryList({QStringLiteral("Rename_*.tmp")}, QDir::Files, QDir::Name);
        for (const QString& name : names) {
            // While a record cannot be read, any third name may be its own.
            if (!swap.match(name).hasMatch() || liveSwapNames_.contains(name) || result_.kept.contains(name)
                || waitingRecord_)
                continue;
            const QString path = folder_ + name;
            // An unreadable swap file is skipped without being kept, so a later run tries it
            // again.
            const std::optional<QString> digest = fileMd5HexIfReadable(path);
            if (!digest)
                continue;
            QStringList missing;
            bool held = false;
            // The loop stops at the first category file whose digest equals the swap file's. An
            // unreadable category file never matches. missing collects each absent category file
            // seen before the loop stops.
            for (int number = 1; number <= CATEGORY_COUNT && !held; ++number) {
                const QString category = folder_ + categoryFileNameOf(number);
                if (!platform::fileExists(category))
                    missing << category;
                else
                    held = fileMd5HexIfReadable(category) == digest;
            }
            if (held) {
                removeFile(path);
            } else if (missing.size() == 1 && platform::renameNoReplace(path, missing.first())) {
                // The restored file is recorded relative to the folder, which gives its bare
                // category file name.
                result_.restored << QDir(folder_).relativeFilePath(missing.first());
            } else {
                keep(name);
            }
        }
    }

    TInterruptedMoves result() const { return result_; }

private:
    void removeFile(const QString& path)
    {
        platform::setReadOnly(path, false);
        // Read-only is cleared before removal, and only successful removals are counted.
        result_.removed += platform::removeFile(path) ? 1 : 0;
    }

    // The names a settled move wrote decide its columns: a copy of a column's save that its copy left is out of
    // date, and put in place it would set old names beside other notes.
    void removeColumnCopies(const TCategoryMove& move)
    {
        for (const int column : move.lockedColumns) {
            const QString file = columnFileNameOf(column);
            const QRegularExpression copy(QRegularExpression::anchoredPattern(
                QRegularExpression::escape(file) + QStringLiteral("_") + kGuid + QStringLiteral("\\.tmp")));
            for (const QString& name : QDir(folder_).entryList({file + QStringLiteral("_*.tmp")}, QDir::Files)) {
                if (copy.match(name).hasMatch() && !platform::isBeingWritten(folder_ + name))
                    removeFile(folder_ + name);
            }
        }
    }

    void keep(const QString& name)
    {
        // Each name is kept only once.
        if (!result_.kept.contains(name))
            result_.kept << name;
    }

    void settle(const TCategoryMove& move, const QString& recordPath)
    {
        TMoveTransaction transaction(folder_, move, recordPath, notesFolder_);
        const TSettleResult settled = transaction.settle(TSettleGoal::FollowFiles, TColumnLocks::OfEndedOwner);
        if (!settled.restored.isEmpty())
            result_.restored << settled.restored;
        if (settled.swapFileKept)
            keep(move.swapName);
        liveSwapNames_ << move.swapName; // kept or gone: no other rule decides about it
        // This reads the first entry's name and both category numbers, so a parsed record is
        // expected to hold them.
        const QString name = move.entries[0].categoryName;
        // An unsettled move is reported as waiting and is not counted as removed, and its column
        // copies stay.
        if (!settled.settled) {
            result_.waiting << QStringLiteral("%1 and %2").arg(placeText(move.numbers[0]), placeText(move.numbers[1]));
            return;
        }
        ++result_.removed;
        // Column copies are removed only when the outcome is known. With Unknown, nothing more is
        // touched.
        if (settled.outcome != TMoveOutcome::Unknown)
            removeColumnCopies(move);
        switch (settled.outcome) {
        case TMoveOutcome::Finished:
            // A finished move is reported at its destination, numbers[1]. An undone move is
            // reported at its origin, numbers[0].
            result_.finished << QStringLiteral("%1 (%2)").arg(name, placeText(move.numbers[1]));
            break;
        case TMoveOutcome::Undone:
            result_.undone << QStringLiteral("%1 (%2)").arg(name, placeText(move.numbers[0]));
            break;
        case TMoveOutcome::Unknown:
            result_.unclear << QStringLiteral("%1 and %2").arg(placeText(move.numbers[0]), placeText(move.numbers[1]));
            break;
        }
    }

    QString folder_;
    QString notesFolder_;
    QSet<QString> liveSwapNames_;
    bool waitingRecord_ = false;
    TInterruptedMoves result_;
};

} // namespace

TInterruptedMoves recoverInterruptedMoves(const QString& dataPath, const QString& notesFolder)
{
    MoveRecovery recovery(dataPath, notesFolder);
    // At a full start every record concerns the scan, so only whether the owner has ended decides.
    recovery.settleRecords([](const TCategoryMove&) { return true; });
    recovery.cleanSwapFiles();
    return recovery.result();
}

TInterruptedMoves recoverInterruptedMoves(const QString& dataPath)
{
    return recoverInterruptedMoves(dataPath, lockNotesFolder());
}

TInterruptedMoves settleMovesOfEndedCopies(const QString& dataPath, const QString& notesFolder,
    const std::function<bool(const TCategoryMove&)>& concerns)
{
    MoveRecovery recovery(dataPath, notesFolder);
    // Only records are settled here; swap files are left to the next full recovery.
    recovery.settleRecords(concerns);
    return recovery.result();
}

std::function<bool(const TCategoryMove&)> movesNamingFile(const QString& fileName)
{
    return [fileName](const TCategoryMove& move) {
        // Matches a move if either of its two categories has that file name.
        return categoryFileNameOf(move.numbers[0]) == fileName || categoryFileNameOf(move.numbers[1]) == fileName;
    };
}

std::function<bool(const TCategoryMove&)> movesNamingColumn(int column)
{
    return [column](const TCategoryMove& move) {
        // Also matches by the columns the move locked, not only by the columns of its two
        // categories.
        return move.lockedColumns.contains(column) || columnOfCategory(move.numbers[0]) == column
            || columnOfCategory(move.numbers[1]) == column;
    };
}

QString interruptedMovesMessage(const TInterruptedMoves& moves, const QString& dataPath)
{
    QStringList parts;
    // Each non-empty list becomes a heading, a colon and one item per line, with CRLF breaks. An
    // empty list adds nothing.
    const auto add = [&parts](const QStringList& items, const QString& heading) {
        if (!items.isEmpty())
            parts << heading + QStringLiteral(":\r\n") + items.join(QStringLiteral("\r\n"));
    };
    add(moves.finished, QStringLiteral("It has been completed; the category now stands at its new place"));
    add(moves.undone, QStringLiteral("It has been undone; the category stays at its place"));
    add(moves.unclear,
        QStringLiteral("The files of these categories were changed since, so the move could not be told; check "
                       "that their names stand beside their notes"));
    add(moves.restored, QStringLiteral("These category files were missing and have been put back"));
    add(moves.kept,
        QStringLiteral("These files of the move belong to no category that can be told and have been kept in the "
                       "folder %1; open them with a text editor, and delete them when you no longer need them")
            .arg(dataPath));
    add(moves.waiting,
        QStringLiteral("These moves could not be settled yet (a file cannot be read or written, or another copy of "
                       "Corvellum holds the column); their files and names stay as they stand, and the next start "
                       "tries again"));
    // The removed count alone produces no message, so a run that only cleaned up files reports
    // nothing.
    if (parts.isEmpty())
        return {};
    return QStringLiteral("A move of a category was interrupted earlier (for example by a crash or a power "
                          "failure).\r\n\r\n")
        + parts.join(QStringLiteral("\r\n\r\n"));
}
