#include "shell/CategoryMoveRecord.h"

#include "platform/FileSystem.h"
#include "shared/GeneralHelperLibrary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int kRecordVersion = 1;

QJsonArray pairOf(const QJsonValue& first, const QJsonValue& second)
{
    return QJsonArray{first, second};
}

} // namespace

QString writeMoveRecord(const QString& dataPath, const TCategoryMove& move)
{
    const QString guid = newGuidString();
    if (guid.isEmpty())
        return {};
    QJsonArray columns;
    for (const int column : move.lockedColumns)
        columns.append(column);
    const QJsonObject record{
        {QStringLiteral("move"), kRecordVersion},
        {QStringLiteral("numbers"), pairOf(move.numbers[0], move.numbers[1])},
        {QStringLiteral("names"), pairOf(move.entries[0].categoryName, move.entries[1].categoryName)},
        {QStringLiteral("colors"), pairOf(int(move.entries[0].categoryColor), int(move.entries[1].categoryColor))},
        {QStringLiteral("digests"), pairOf(move.digests[0], move.digests[1])},
        {QStringLiteral("swap"), move.swapName},
        {QStringLiteral("columns"), columns},
        {QStringLiteral("pid"), move.owner.pid},
        {QStringLiteral("start"), QString::number(move.owner.startTicks)},
        {QStringLiteral("boot"), QString::fromLatin1(move.boot.bootId)},
        {QStringLiteral("machine"), QString::fromLatin1(move.boot.machineId)},
    };
    const QString path = dataPath + kMoveRecordPrefix + guid + QStringLiteral(".tmp");
    if (!platform::replaceFileAtomically(path, QJsonDocument(record).toJson(QJsonDocument::Compact)))
        return {};
    return path;
}

bool removeMoveRecord(const QString& path)
{
    return platform::removeFile(path);
}

std::optional<TCategoryMove> readMoveRecord(const QString& path)
{
    QByteArray bytes;
    if (!platform::readFileBytes(path, bytes))
        return std::nullopt;
    const QJsonObject record = QJsonDocument::fromJson(bytes).object();
    if (record.value(QStringLiteral("move")).toInt() != kRecordVersion)
        return std::nullopt;
    const QJsonArray numbers = record.value(QStringLiteral("numbers")).toArray();
    const QJsonArray names = record.value(QStringLiteral("names")).toArray();
    const QJsonArray colors = record.value(QStringLiteral("colors")).toArray();
    const QJsonArray digests = record.value(QStringLiteral("digests")).toArray();
    if (numbers.size() != 2 || names.size() != 2 || colors.size() != 2 || digests.size() != 2)
        return std::nullopt;
    TCategoryMove move;
    for (int i = 0; i < 2; ++i) {
        move.numbers[size_t(i)] = numbers[i].toInt();
        const int color = colors[i].toInt(-1);
        if (move.numbers[size_t(i)] < 1 || move.numbers[size_t(i)] > 3 * CATEGORIES_PER_COLUMN || color < CATEGORYNORMAL
            || color > CATEGORYAQUA || digests[i].toString().isEmpty())
            return std::nullopt;
        move.entries[size_t(i)] = {names[i].toString(), TCategoryColor(color)};
        move.digests[size_t(i)] = digests[i].toString();
    }
    move.swapName = record.value(QStringLiteral("swap")).toString();
    if (move.swapName.contains(u'/'))
        return std::nullopt;
    for (const QJsonValue column : record.value(QStringLiteral("columns")).toArray()) {
        if (column.toInt() >= 1 && column.toInt() <= 3)
            move.lockedColumns << column.toInt();
    }
    move.owner.pid = qint64(record.value(QStringLiteral("pid")).toDouble());
    move.owner.startTicks = record.value(QStringLiteral("start")).toString().toULongLong();
    move.boot.bootId = record.value(QStringLiteral("boot")).toString().toLatin1();
    move.boot.machineId = record.value(QStringLiteral("machine")).toString().toLatin1();
    return move;
}

std::optional<bool> filesStandExchanged(const TCategoryMove& move, const std::array<std::optional<QString>, 2>& files,
    const std::array<TCategory, 2>& columnEntries)
{
    if (!files[0] || !files[1])
        return std::nullopt; // a category file is missing: nothing to tell by
    const std::array<TCategory, 2>& before = move.entries;
    if (move.digests[0] == move.digests[1]) {
        // Equal files: only a save of the moved category since tells where it stands; without one either
        // order puts the notes beside their names, so the column files decide.
        if (*files[1] != move.digests[0])
            return true;
        if (*files[0] != move.digests[0])
            return false;
        return columnEntries[0] == before[1] && columnEntries[1] == before[0];
    }
    if (*files[0] == move.digests[1] || *files[1] == move.digests[0])
        return true;
    if (*files[0] != move.digests[0] && *files[1] != move.digests[1])
        return std::nullopt; // both changed since in another way
    return false;
}

std::array<std::optional<TCategory>, 2> entriesToWrite(const TCategoryMove& move, bool exchanged,
    const std::array<TCategory, 2>& columnEntries)
{
    const std::array<TCategory, 2>& before = move.entries;
    const std::array<TCategory, 2> wanted = exchanged ? std::array{before[1], before[0]} : before;
    std::array<std::optional<TCategory>, 2> writes;
    for (size_t i = 0; i < 2; ++i) {
        const TCategory& found = columnEntries[i];
        // An entry that is neither of the two was changed by something else since: it stays.
        if (found != wanted[i] && (found == before[0] || found == before[1]))
            writes[i] = wanted[i];
    }
    return writes;
}

TMoveRepair decideMoveRepair(const TCategoryMove& move, const TMoveOnDisk& disk)
{
    TMoveRepair repair;
    std::array<std::optional<QString>, 2> files = disk.fileDigests;
    // Where the files could not be exchanged in one step, the third name holds one of them while the other
    // name is missing: it goes back under the missing name, so that both names hold notes again.
    if (disk.swapDigest) {
        for (int i = 0; i < 2 && repair.putSwapFileAt < 0; ++i) {
            if (!files[size_t(i)] && files[size_t(1 - i)]) {
                repair.putSwapFileAt = i;
                files[size_t(i)] = disk.swapDigest;
            }
        }
        repair.removeSwapFile
            = repair.putSwapFileAt < 0 && (disk.swapDigest == files[0] || disk.swapDigest == files[1]);
    }
    const std::optional<bool> exchanged = filesStandExchanged(move, files, disk.columnEntries);
    if (!exchanged)
        return repair;
    repair.outcome = *exchanged ? TMoveOutcome::Finished : TMoveOutcome::Undone;
    repair.writeEntries = entriesToWrite(move, *exchanged, disk.columnEntries);
    return repair;
}
