#include "categories/LockOwner.h"

#include "platform/FileFaults.h"
#include "platform/FileSystem.h"
#include "shared/FileOperations.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace {

QString notePath(const QString& notesFolder, const QString& path)
{
    const QByteArray key = QFileInfo(path).absoluteFilePath().toUtf8();
    return notesFolder + u'/' + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex());
}

// The file's inode and its last status change, which every chmod, rename and link count moves on. The
// device number is left out: a network or removable disk may get another one after a restart.
QByteArray stateLine(const platform::FileStatus& status)
{
    return QByteArray::number(status.inode) + ' ' + QByteArray::number(status.changeSeconds) + ' '
        + QByteArray::number(status.changeNanoseconds);
}

QByteArray lockState(const QString& path)
{
    const std::optional<platform::FileStatus> status = platform::fileStatus(path);
    return status ? stateLine(*status) : QByteArray();
}

const QByteArray kPending = QByteArrayLiteral("pending");
// How long after its note a pending lock may be set, on a machine however busy.
constexpr qint64 kPendingLockSecs = 30;
constexpr int kStateFields = 3;
constexpr int kNoteFields = kStateFields + 4;

// A lock being set: the file's inode and the time of the note, in place of the status change still to come.
QByteArray pendingState(const QString& path, qint64 nowSecs)
{
    const std::optional<platform::FileStatus> status = platform::fileStatus(path);
    if (!status)
        return {};
    return QByteArray::number(status->inode) + ' ' + kPending + ' ' + QByteArray::number(nowSecs);
}

// A field of the note's line; a blank inside would shift the fields after it.
QByteArray field(const QByteArray& value)
{
    return value.isEmpty() || value.contains(' ') || value.contains('\n') ? QByteArrayLiteral("-") : value;
}

QByteArray unfield(const QByteArray& value)
{
    return value == "-" ? QByteArray() : value;
}

QByteArray noteLine(const QByteArray& state, const TLockOwner& owner)
{
    return state + ' ' + QByteArray::number(owner.process.pid) + ' ' + QByteArray::number(owner.process.startTicks)
        + ' ' + field(owner.boot.bootId) + ' ' + field(owner.boot.machineId) + '\n';
}

// Every line is a state of the file that the note accepts as its owner's lock.
void writeNote(const QString& notesFolder, const QString& path, const QList<QByteArray>& states,
    const TLockOwner& owner)
{
    if (notesFolder.isEmpty())
        return;
    if (!QFileInfo::exists(notesFolder)) {
        if (!QDir().mkpath(notesFolder))
            return;
        QFile::setPermissions(notesFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QByteArray note;
    for (const QByteArray& state : states) {
        if (!state.isEmpty())
            note += noteLine(state, owner);
    }
    if (note.isEmpty())
        return;
    // A new file put in place in one rename: a copy ended while writing leaves the note before, never a
    // part of one, and a temporary file that the next write of this note removes.
    const QString target = notePath(notesFolder, path);
    const QDir folder(notesFolder);
    for (const QString& left :
        folder.entryList({QFileInfo(target).fileName() + QStringLiteral("_*.tmp")}, QDir::Files)) {
        if (!platform::isBeingWritten(folder.filePath(left)))
            platform::removeFile(folder.filePath(left));
    }
    platform::replaceFileAtomically(target, note);
}

// The lock a pending note announced: the same file, its status changed since a moment before the note.
bool isPendingLock(const QList<QByteArray>& fields, const platform::FileStatus& status)
{
    if (fields[1] != kPending || fields[0] != QByteArray::number(status.inode))
        return false;
    bool ok = false;
    const qint64 notedAt = fields[2].toLongLong(&ok);
    return ok && status.changeSeconds >= notedAt - 1 && status.changeSeconds <= notedAt + kPendingLockSecs;
}

} // namespace

QString lockNotesFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state)) {
        const QString home = qEnvironmentVariable("HOME");
        if (!QDir::isAbsolutePath(home))
            return {};
        state = home + QStringLiteral("/.local/state");
    }
    return state + QStringLiteral("/corvellum/locks");
}

void noteLockTaken(const QString& notesFolder, const QString& path, const TLockOwner& owner)
{
    writeNote(notesFolder, path, {lockState(path)}, owner);
}

void noteLockBeingTaken(const QString& notesFolder, const QString& path, const TLockOwner& owner, qint64 nowSecs)
{
    writeNote(notesFolder, path, {pendingState(path, nowSecs)}, owner);
}

bool takeLockWithNote(const QString& notesFolder, const QString& path)
{
    const TLockOwner self = TLockOwner::thisCopy();
    if (platform::isReadOnly(path)) {
        // Set already: a chmod would only move the file's status on and so part it from its note.
        if (lockNoteOwner(notesFolder, path) != self)
            noteLockTaken(notesFolder, path, self);
        return true;
    }
    noteLockBeingTaken(notesFolder, path, self);
    platform::crashPoint("lock:noted");
    if (!platform::setReadOnly(path, true))
        return false;
    platform::crashPoint("lock:set");
    noteLockTaken(notesFolder, path, self);
    return true;
}

std::optional<TLockOwner> lockNoteOwner(const QString& notesFolder, const QString& path)
{
    if (notesFolder.isEmpty() || !platform::isReadOnly(path))
        return std::nullopt;
    const std::optional<platform::FileStatus> status = platform::fileStatus(path);
    QFile file(notePath(notesFolder, path));
    if (!status || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray exact = stateLine(*status);
    // A note is a few lines; anything larger is not one of ours.
    const QList<QByteArray> lines = file.read(4096).split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        if (fields.size() != kNoteFields
            || (fields.mid(0, kStateFields).join(' ') != exact && !isPendingLock(fields, *status)))
            continue;
        bool pidOk = false, startOk = false;
        TLockOwner owner{{fields[kStateFields].toLongLong(&pidOk), fields[kStateFields + 1].toULongLong(&startOk)},
            {unfield(fields[kStateFields + 3]), unfield(fields[kStateFields + 2])}};
        if (pidOk && startOk)
            return owner;
    }
    return std::nullopt;
}

bool lockOwnerHasEnded(const QString& notesFolder, const QString& path)
{
    const std::optional<TLockOwner> owner = lockNoteOwner(notesFolder, path);
    // Only this machine's own processes can be asked; a home folder shared with others holds their notes too.
    return owner && !owner->boot.machineId.isEmpty() && !owner->boot.bootId.isEmpty()
        && owner->boot.machineId == platform::currentBoot().machineId
        && platform::processHasEnded(owner->process, owner->boot);
}

bool takeOverLockOfEndedOwner(const QString& notesFolder, const QString& path)
{
    return lockOwnerHasEnded(notesFolder, path) && platform::setReadOnly(path, false);
}

bool releaseLockOf(const QString& notesFolder, const QString& path, const TLockOwner& owner)
{
    return lockNoteOwner(notesFolder, path) == owner && platform::setReadOnly(path, false);
}

bool replaceLockedFile(const QString& notesFolder, const QString& path, const QByteArray& bytes)
{
    const QString temp = buildTempFileName(QFileInfo(path).absolutePath(), QFileInfo(path).fileName());
    if (!temp.endsWith(QLatin1String(".tmp")))
        return false; // no name could be made
    const auto discard = [&temp] {
        platform::setReadOnly(temp, false);
        platform::removeFile(temp);
        return false;
    };
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (!platform::writeFileBytes(temp, bytes) || !platform::setReadOnly(temp, true))
        return discard();
    const TLockOwner self = TLockOwner::thisCopy();
    writeNote(notesFolder, path, {lockState(path), pendingState(temp, now)}, self);
    platform::crashPoint("lock:replacing");
    if (!platform::renameReplacing(temp, path)) {
        discard();
        noteLockTaken(notesFolder, path, self);
        return false;
    }
    noteLockTaken(notesFolder, path, self);
    return true;
}
