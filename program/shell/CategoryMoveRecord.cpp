#include "shell/CategoryMoveRecord.h"

#include "platform/FileSystem.h"
#include "shared/FileOperations.h"
#include "shared/GeneralHelperLibrary.h"
#include "shell/CategoryPlaces.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// 1: digests only; 2: identities, or digests where the folder keeps no identities.
constexpr int kDigestRecord = 1;
constexpr int kRecordVersion = 2;

QJsonArray pairOf(const QJsonValue& first, const QJsonValue& second)
{
    return QJsonArray{first, second};
}

// 64-bit numbers as text: a JSON number holds 53 bits.
QJsonValue identityValue(const platform::FileIdentity& identity)
{
    return QJsonArray{QString::number(identity.device), QString::number(identity.inode),
        QString::number(identity.birthNanoseconds)};
}

std::optional<platform::FileIdentity> identityFrom(const QJsonValue& value)
{
    const QJsonArray numbers = value.toArray();
    bool deviceOk = false, inodeOk = false, birthOk = true;
    platform::FileIdentity identity{numbers.at(0).toString().toULongLong(&deviceOk),
        numbers.at(1).toString().toULongLong(&inodeOk)};
    if (numbers.size() == 3)
        identity.birthNanoseconds = numbers.at(2).toString().toULongLong(&birthOk);
    if ((numbers.size() != 2 && numbers.size() != 3) || !deviceOk || !inodeOk || !birthOk || identity.inode == 0)
        return std::nullopt;
    return identity;
}

QByteArray recordBytes(const TCategoryMove& move)
{
    QJsonArray columns;
    for (const int column : move.lockedColumns)
        columns.append(column);
    QJsonObject record{
        {QStringLiteral("move"), kRecordVersion},
        {QStringLiteral("numbers"), pairOf(move.numbers[0], move.numbers[1])},
        {QStringLiteral("names"), pairOf(move.entries[0].categoryName, move.entries[1].categoryName)},
        {QStringLiteral("colors"), pairOf(int(move.entries[0].categoryColor), int(move.entries[1].categoryColor))},
        {QStringLiteral("swap"), move.swapName},
        {QStringLiteral("columns"), columns},
        {QStringLiteral("pid"), move.owner.pid},
        {QStringLiteral("start"), QString::number(move.owner.startTicks)},
        {QStringLiteral("boot"), QString::fromLatin1(move.boot.bootId)},
        {QStringLiteral("machine"), QString::fromLatin1(move.boot.machineId)},
    };
    if (move.byIdentity())
        record.insert(QStringLiteral("files"),
            pairOf(identityValue(*move.identities[0]), identityValue(*move.identities[1])));
    else
        record.insert(QStringLiteral("digests"), pairOf(move.digests[0], move.digests[1]));
    return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

} // namespace

bool noteFilesOfMove(TCategoryMove& move, const QString& dataPath)
{
    const std::array<QString, 2> paths{dataPath + categoryFileNameOf(move.numbers[0]),
        dataPath + categoryFileNameOf(move.numbers[1])};
    move.identities = {};
    move.digests = {};
    if (platform::keepsFileIdentities(dataPath)) {
        for (size_t i = 0; i < 2; ++i) {
            if (!platform::fileExists(paths[i]))
                return false;
            move.identities[i] = platform::fileIdentity(paths[i]);
        }
        // Two names of one file, or a file system that numbers nothing, cannot tell the files apart.
        if (move.byIdentity() && move.identities[0] != move.identities[1] && move.identities[0]->inode != 0)
            return true;
        move.identities = {};
    }
    for (size_t i = 0; i < 2; ++i) {
        const std::optional<QString> digest = fileMd5HexIfReadable(paths[i]);
        if (!digest)
            return false;
        move.digests[i] = *digest;
    }
    return true;
}

QString writeMoveRecord(const QString& dataPath, const TCategoryMove& move)
{
    const QString guid = newGuidString();
    if (guid.isEmpty())
        return {};
    const QString path = dataPath + kMoveRecordPrefix + guid + QStringLiteral(".tmp");
    return rewriteMoveRecord(path, move) ? path : QString();
}

bool rewriteMoveRecord(const QString& path, const TCategoryMove& move)
{
    return platform::replaceFileAtomically(path, recordBytes(move));
}

bool removeMoveRecord(const QString& path)
{
    return platform::removeFile(path);
}

std::optional<TCategoryMove> readMoveRecord(const QString& path, bool* unreadable)
{
    QByteArray bytes;
    const bool read = platform::readFileBytes(path, bytes);
    if (unreadable)
        *unreadable = !read;
    if (!read)
        return std::nullopt;
    const QJsonObject record = QJsonDocument::fromJson(bytes).object();
    const int version = record.value(QStringLiteral("move")).toInt();
    if (version != kDigestRecord && version != kRecordVersion)
        return std::nullopt;
    const QJsonArray numbers = record.value(QStringLiteral("numbers")).toArray();
    const QJsonArray names = record.value(QStringLiteral("names")).toArray();
    const QJsonArray colors = record.value(QStringLiteral("colors")).toArray();
    const QJsonArray digests = record.value(QStringLiteral("digests")).toArray();
    const QJsonArray files = record.value(QStringLiteral("files")).toArray();
    if (numbers.size() != 2 || names.size() != 2 || colors.size() != 2)
        return std::nullopt;
    TCategoryMove move;
    for (int i = 0; i < 2; ++i) {
        move.numbers[size_t(i)] = numbers[i].toInt();
        const int color = colors[i].toInt(-1);
        if (move.numbers[size_t(i)] < 1 || move.numbers[size_t(i)] > CATEGORY_COUNT || color < CATEGORYNORMAL
            || color > CATEGORYAQUA)
            return std::nullopt;
        move.entries[size_t(i)] = {names[i].toString(), TCategoryColor(color)};
        if (version == kRecordVersion && files.size() == 2)
            move.identities[size_t(i)] = identityFrom(files[i]);
        else if (digests.size() == 2)
            move.digests[size_t(i)] = digests[i].toString();
    }
    if (!move.byIdentity() && (move.digests[0].isEmpty() || move.digests[1].isEmpty()))
        return std::nullopt;
    move.swapName = record.value(QStringLiteral("swap")).toString();
    if (move.swapName.contains(u'/'))
        return std::nullopt;
    for (const QJsonValue column : record.value(QStringLiteral("columns")).toArray()) {
        if (column.toInt() >= 1 && column.toInt() <= COLUMN_COUNT)
            move.lockedColumns << column.toInt();
    }
    move.owner.pid = qint64(record.value(QStringLiteral("pid")).toDouble());
    move.owner.startTicks = record.value(QStringLiteral("start")).toString().toULongLong();
    move.boot.bootId = record.value(QStringLiteral("boot")).toString().toLatin1();
    move.boot.machineId = record.value(QStringLiteral("machine")).toString().toLatin1();
    return move;
}

std::array<THolder, 3> holdersByIdentity(const TCategoryMove& move,
    const std::array<std::optional<platform::FileIdentity>, 3>& found, std::optional<uint64_t> folderDevice)
{
    // A removable or network disk may come back under another device number: then the inodes alone tell.
    const bool deviceKept = !folderDevice || *folderDevice == move.identities[0]->device;
    const auto same = [deviceKept](const platform::FileIdentity& a, const platform::FileIdentity& b) {
        return a.sameFile(b, deviceKept);
    };
    std::array<THolder, 3> names{};
    for (size_t i = 0; i < 3; ++i) {
        if (!found[i])
            names[i] = THolder::Missing;
        else if (same(*found[i], *move.identities[0]))
            names[i] = THolder::First;
        else if (same(*found[i], *move.identities[1]))
            names[i] = THolder::Second;
        else
            names[i] = THolder::Other;
    }
    return names;
}

std::array<THolder, 3> holdersByDigest(const TCategoryMove& move, const std::array<std::optional<QString>, 3>& found)
{
    const bool equal = move.digests[0] == move.digests[1];
    std::array<THolder, 3> names{};
    for (size_t i = 0; i < 3; ++i) {
        if (!found[i])
            names[i] = THolder::Missing;
        else if (*found[i] == move.digests[0])
            names[i] = equal ? THolder::Either : THolder::First;
        else if (*found[i] == move.digests[1])
            names[i] = THolder::Second;
        else
            names[i] = THolder::Other;
    }
    return names;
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

std::array<THolder, 3> afterStep(std::array<THolder, 3> names, const TFileStep& step)
{
    if (step.kind == TFileStep::PutThirdNameAt)
        names[size_t(step.name)] = names[kThirdName];
    names[size_t(step.kind == TFileStep::RemoveName ? step.name : kThirdName)] = THolder::Missing;
    return names;
}

namespace {

bool isMoveFile(THolder holder)
{
    return holder == THolder::First || holder == THolder::Second || holder == THolder::Either;
}

// The next step towards both category names holding a whole file, or empty when none is left.
std::optional<TFileStep> nextStep(const std::array<THolder, 3>& names)
{
    const THolder a = names[0], b = names[1], third = names[kThirdName];
    // One category name is missing while the third name holds a file: it goes back there.
    if (third != THolder::Missing && (a == THolder::Missing) != (b == THolder::Missing))
        return TFileStep{TFileStep::PutThirdNameAt, a == THolder::Missing ? 0 : 1};
    // The third name stands for a file a category name holds already: a rename through it stopped between
    // its link and its unlink, or the files are equal.
    if (isMoveFile(third) && (third == a || third == b))
        return TFileStep{TFileStep::RemoveName, kThirdName};
    // Both category names stand for one file while the third holds the other: the rename of the moved
    // file to the neighbour's name stopped between its link and its unlink; the newer name goes.
    if (a == b && (a == THolder::First || a == THolder::Second) && isMoveFile(third))
        return TFileStep{TFileStep::RemoveName, 1};
    return std::nullopt;
}

// Whether the two category files stand exchanged; empty when that cannot be told.
std::optional<bool> standExchanged(const std::array<THolder, 3>& names, const TCategoryMove& move,
    const std::array<TCategory, 2>& columnEntries)
{
    const THolder a = names[0], b = names[1];
    if (a == THolder::Missing || b == THolder::Missing || (a == b && a != THolder::Either))
        return std::nullopt;
    if (a == THolder::Either && b == THolder::Either) {
        // Equal files and none saved since: either order puts the notes beside their names, so the column
        // files decide.
        return columnEntries[0] == move.entries[1] && columnEntries[1] == move.entries[0];
    }
    // A file saved since is the moved category's (only the moving copy writes either file meanwhile); the
    // other name still tells where the files stand.
    const bool exchanged = a == THolder::Second || b == THolder::First || (a == THolder::Either && b == THolder::Other);
    const bool before = a == THolder::First || b == THolder::Second || (a == THolder::Other && b == THolder::Either);
    if (exchanged == before)
        return std::nullopt; // both changed since, or contradicting each other
    return exchanged;
}

} // namespace

TMoveRepair decideMoveRepair(const TCategoryMove& move, const TMoveOnDisk& disk)
{
    TMoveRepair repair;
    std::array<THolder, 3> names = disk.names;
    for (int guard = 0; guard < 3; ++guard) {
        const std::optional<TFileStep> step = nextStep(names);
        if (!step)
            break;
        repair.steps << *step;
        names = afterStep(names, *step);
    }
    repair.keepsThirdName = names[kThirdName] != THolder::Missing;
    const std::optional<bool> exchanged = standExchanged(names, move, disk.columnEntries);
    if (!exchanged) {
        // Nothing is touched where the files cannot be told.
        repair.steps.clear();
        repair.keepsThirdName = disk.names[kThirdName] != THolder::Missing;
        return repair;
    }
    repair.outcome = *exchanged ? TMoveOutcome::Finished : TMoveOutcome::Undone;
    repair.writeEntries = entriesToWrite(move, *exchanged, disk.columnEntries);
    return repair;
}
