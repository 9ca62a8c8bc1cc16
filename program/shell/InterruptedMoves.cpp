#include "shell/InterruptedMoves.h"

#include "shell/CategoryMoveRecord.h"
#include "shell/ColumnFiles.h"
#include "platform/FileSystem.h"
#include "shared/FileOperations.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <stdexcept>

namespace {

const QString kGuid
    = QStringLiteral("\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}");

QString placeText(int number)
{
    return QStringLiteral("button %1 of column %2").arg(buttonOfCategory(number)).arg(columnOfCategory(number));
}

std::optional<QString> digestOf(const QString& path)
{
    try {
        return fileMd5Hex(path);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

qint64 ageSeconds(const QString& path)
{
    const auto time = platform::fileTime(path);
    return time ? QDateTime::currentSecsSinceEpoch() - time->seconds : 0;
}

class MoveRecovery {
public:
    MoveRecovery(const QString& dataPath, qint64 maxAgeSeconds)
        : folder_(dataPath.endsWith(u'/') ? dataPath : dataPath + u'/')
        , maxAge_(maxAgeSeconds)
    {
    }

    void run()
    {
        const QDir dir(folder_);
        const QStringList records = dir.entryList({kMoveRecordPrefix + QStringLiteral("*")}, QDir::Files, QDir::Name);
        static const QRegularExpression whole(
            QRegularExpression::anchoredPattern(kMoveRecordPrefix + kGuid + QStringLiteral("\\.tmp")));
        for (const QString& name : records) {
            const QString path = folder_ + name;
            const std::optional<TCategoryMove> move = readMoveRecord(path);
            if (move && !ownerHasEnded(*move, path)) {
                liveSwapNames_ << move->swapName;
                continue;
            }
            if (move && whole.match(name).hasMatch()) {
                repair(*move, path);
            } else if (!move && !platform::isBeingWritten(path)) {
                // Half written: the move it was for never began.
                removeFile(path);
            } else if (move) {
                // Written whole but never put in place: the move never began, under the column locks it names.
                releaseColumns(*move, {});
                removeFile(path);
            }
        }
        cleanSwapFiles();
    }

    TInterruptedMoves result() const { return result_; }

private:
    bool ownerHasEnded(const TCategoryMove& move, const QString& path) const
    {
        if (platform::processHasEnded(move.owner, move.boot))
            return true;
        const platform::BootIdentity self = platform::currentBoot();
        const bool askable = !move.boot.machineId.isEmpty() && move.boot.machineId == self.machineId;
        // Another machine's copy cannot be asked; no move takes minutes.
        return !askable && ageSeconds(path) > maxAge_;
    }

    void removeFile(const QString& path)
    {
        platform::setReadOnly(path, false);
        result_.removed += platform::removeFile(path) ? 1 : 0;
    }

    QString categoryPath(int number) const { return folder_ + getCategoryFilenameFromIndex1to60(number); }
    QString columnPath(int column) const { return folder_ + columnFileNameOf(column); }

    std::optional<TColumn> columnOnDisk(int column) const
    {
        if (!platform::fileExists(columnPath(column)))
            return std::nullopt;
        const TColumn loaded = loadColumn(columnPath(column));
        if (loaded.columnInternalLoadSaveState != RESULT_LOADSAVEOKAY)
            return std::nullopt;
        return loaded;
    }

    void repair(const TCategoryMove& move, const QString& recordPath)
    {
        TMoveOnDisk disk;
        std::array<std::optional<TColumn>, 3> columns;
        for (int c = 1; c <= 3; ++c)
            columns[size_t(c - 1)] = columnOnDisk(c);
        for (size_t i = 0; i < 2; ++i) {
            const int number = move.numbers[i];
            disk.fileDigests[i] = digestOf(categoryPath(number));
            if (const auto& column = columns[size_t(columnOfCategory(number) - 1)])
                disk.columnEntries[i] = column->columnCategories[size_t(buttonOfCategory(number) - 1)];
        }
        const QString swapPath = move.swapName.isEmpty() ? QString() : folder_ + move.swapName;
        if (!swapPath.isEmpty() && platform::fileExists(swapPath))
            disk.swapDigest = digestOf(swapPath);

        const TMoveRepair repair = decideMoveRepair(move, disk);
        if (repair.putSwapFileAt >= 0) {
            const QString target = categoryPath(move.numbers[size_t(repair.putSwapFileAt)]);
            if (!platform::renameNoReplace(swapPath, target))
                return keep(move.swapName);
            result_.restored << getCategoryFilenameFromIndex1to60(move.numbers[size_t(repair.putSwapFileAt)]);
        } else if (repair.removeSwapFile) {
            removeFile(swapPath);
        } else if (disk.swapDigest) {
            keep(move.swapName);
        }

        QSet<int> written;
        for (size_t i = 0; i < 2; ++i) {
            const int column = columnOfCategory(move.numbers[i]);
            if (!repair.writeEntries[i] || !columns[size_t(column - 1)])
                continue;
            columns[size_t(column - 1)]->columnCategories[size_t(buttonOfCategory(move.numbers[i]) - 1)]
                = *repair.writeEntries[i];
            written << column;
        }
        for (const int column : written) {
            // The moving copy held the column's lock, which the write gives back.
            if (saveColumn(*columns[size_t(column - 1)], columnPath(column), true) != 0)
                return; // the record stays for the next start
        }
        releaseColumns(move, written);

        const QString name = move.entries[0].categoryName;
        switch (repair.outcome) {
        case TMoveOutcome::Finished:
            result_.finished << QStringLiteral("%1 (%2)").arg(name, placeText(move.numbers[1]));
            break;
        case TMoveOutcome::Undone:
            result_.undone << QStringLiteral("%1 (%2)").arg(name, placeText(move.numbers[0]));
            break;
        case TMoveOutcome::Unknown:
            result_.unclear << QStringLiteral("%1 and %2").arg(placeText(move.numbers[0]), placeText(move.numbers[1]));
            break;
        }
        removeFile(recordPath);
    }

    // The moving copy held these columns' locks; a column written here has given its lock back already.
    void releaseColumns(const TCategoryMove& move, const QSet<int>& written) const
    {
        for (const int column : move.lockedColumns) {
            if (!written.contains(column))
                platform::setReadOnly(columnPath(column), false);
        }
    }

    void keep(const QString& name)
    {
        if (!result_.kept.contains(name))
            result_.kept << name;
    }

    // A third name that no live move uses: its notes go back where a category file is missing, or it goes
    // when a category file holds the same; otherwise it is kept.
    void cleanSwapFiles()
    {
        static const QRegularExpression swap(
            QRegularExpression::anchoredPattern(QStringLiteral("Rename_") + kGuid + QStringLiteral("\\.tmp")));
        const QStringList names = QDir(folder_).entryList({QStringLiteral("Rename_*.tmp")}, QDir::Files, QDir::Name);
        for (const QString& name : names) {
            if (!swap.match(name).hasMatch() || liveSwapNames_.contains(name) || result_.kept.contains(name))
                continue;
            const QString path = folder_ + name;
            const std::optional<QString> digest = digestOf(path);
            if (!digest)
                continue;
            QStringList missing;
            bool held = false;
            for (int number = 1; number <= 3 * CATEGORIES_PER_COLUMN && !held; ++number) {
                const QString category = categoryPath(number);
                if (!platform::fileExists(category))
                    missing << category;
                else
                    held = digestOf(category) == digest;
            }
            if (held) {
                removeFile(path);
            } else if (missing.size() == 1 && platform::renameNoReplace(path, missing.first())) {
                result_.restored << QDir(folder_).relativeFilePath(missing.first());
            } else {
                keep(name);
            }
        }
    }

    QString folder_;
    qint64 maxAge_;
    QSet<QString> liveSwapNames_;
    TInterruptedMoves result_;
};

} // namespace

TInterruptedMoves recoverInterruptedMoves(const QString& dataPath, qint64 maxAgeSeconds)
{
    MoveRecovery recovery(dataPath, maxAgeSeconds);
    recovery.run();
    return recovery.result();
}

QString interruptedMovesMessage(const TInterruptedMoves& moves, const QString& dataPath)
{
    QStringList parts;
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
    if (parts.isEmpty())
        return {};
    return QStringLiteral("A move of a category was interrupted earlier (for example by a crash or a power "
                          "failure).\r\n\r\n")
        + parts.join(QStringLiteral("\r\n\r\n"));
}
