#include "categories/LockOwner.h"

#include "platform/FileFaults.h"
#include "platform/FileSystem.h"
#include "shared/FileOperations.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <map>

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

// Every line is a state of the file that the note accepts as its owner's lock; false when no note could be
// put in place (the one before, if any, stands).
bool writeNote(const QString& notesFolder, const QString& path, const QList<QByteArray>& states,
    const TLockOwner& owner)
{
    if (notesFolder.isEmpty())
        return false;
    if (!QFileInfo::exists(notesFolder)) {
        if (!QDir().mkpath(notesFolder))
            return false;
        QFile::setPermissions(notesFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QByteArray note;
    for (const QByteArray& state : states) {
        if (!state.isEmpty())
            note += noteLine(state, owner);
    }
    if (note.isEmpty())
        return false;
    // A new file put in place in one rename: a copy ended while writing leaves the note before, never a
    // part of one, and a temporary file that the next write of this note removes.
    const QString target = notePath(notesFolder, path);
    const QDir folder(notesFolder);
    for (const QString& left :
        folder.entryList({QFileInfo(target).fileName() + QStringLiteral("_*.tmp")}, QDir::Files)) {
        if (!platform::isBeingWritten(folder.filePath(left)))
            platform::removeFile(folder.filePath(left));
    }
    return platform::replaceFileAtomically(target, note);
}

// Removes path's note; true when none is left.
bool removeNote(const QString& notesFolder, const QString& path)
{
    if (notesFolder.isEmpty())
        return true;
    const QString note = notePath(notesFolder, path);
    return !QFileInfo::exists(note) || platform::removeFile(note);
}

// The locks this copy set, by the file's path: the file's status right after, and the copy as it was then.
struct RememberedLock {
    platform::FileStatus status;
    TLockOwner owner;
};

QMutex& rememberedMutex()
{
    static QMutex mutex;
    return mutex;
}

std::map<QString, RememberedLock>& rememberedLocks()
{
    static std::map<QString, RememberedLock> locks;
    return locks;
}

QString lockKey(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

void rememberLock(const QString& path, const TLockOwner& owner)
{
    const std::optional<platform::FileStatus> status = platform::fileStatus(path);
    const QMutexLocker lock(&rememberedMutex());
    if (status)
        rememberedLocks()[lockKey(path)] = {*status, owner};
    else
        rememberedLocks().erase(lockKey(path));
}

void forgetLock(const QString& path)
{
    const QMutexLocker lock(&rememberedMutex());
    rememberedLocks().erase(lockKey(path));
}

// This copy's owner of the lock, when the file's status is still the one it left when it set the lock.
std::optional<TLockOwner> rememberedOwner(const platform::FileStatus& status, const QString& path)
{
    const QMutexLocker lock(&rememberedMutex());
    const auto found = rememberedLocks().find(lockKey(path));
    if (found == rememberedLocks().end() || found->second.status != status)
        return std::nullopt;
    return found->second.owner;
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

// The owner a note names for the lock whose file has status, as it stands.
std::optional<TLockOwner> noteOwner(const QString& notesFolder, const platform::FileStatus& status, const QString& path)
{
    if (notesFolder.isEmpty())
        return std::nullopt;
    QFile file(notePath(notesFolder, path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray exact = stateLine(status);
    // A note is a few lines; anything larger is not one of ours.
    const QList<QByteArray> lines = file.read(4096).split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        if (fields.size() != kNoteFields
            || (fields.mid(0, kStateFields).join(' ') != exact && !isPendingLock(fields, status)))
            continue;
        bool pidOk = false, startOk = false;
        TLockOwner owner{{fields[kStateFields].toLongLong(&pidOk), fields[kStateFields + 1].toULongLong(&startOk)},
            {unfield(fields[kStateFields + 3]), unfield(fields[kStateFields + 2])}};
        if (pidOk && startOk)
            return owner;
    }
    return std::nullopt;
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

bool noteLockTaken(const QString& notesFolder, const QString& path, const TLockOwner& owner)
{
    return writeNote(notesFolder, path, {lockState(path)}, owner);
}

bool noteLockBeingTaken(const QString& notesFolder, const QString& path, const TLockOwner& owner, qint64 nowSecs)
{
    return writeNote(notesFolder, path, {pendingState(path, nowSecs)}, owner);
}

bool takeLockWithNote(const QString& notesFolder, const QString& path, bool* noteWritten)
{
    const TLockOwner self = TLockOwner::thisCopy();
    bool noted = true;
    const auto done = [&](bool locked) {
        if (noteWritten)
            *noteWritten = noted;
        return locked;
    };
    if (platform::isReadOnly(path)) {
        // Set already: a chmod would only move the file's status on and so part it from its note. Another
        // copy's lock (or one nobody can tell) is never noted as this copy's.
        if (lockNoteOwner(notesFolder, path) != self)
            return done(false);
        const std::optional<platform::FileStatus> status = platform::fileStatus(path);
        if (status && noteOwner(notesFolder, *status, path) != self)
            noted = noteLockTaken(notesFolder, path, self);
        return done(true);
    }
    // Where no note can be written, none may stay either: an older one (a pending note of a copy that
    // ended a moment ago) could describe this lock and have it taken over while this copy runs.
    noted = noteLockBeingTaken(notesFolder, path, self);
    if (!noted && !removeNote(notesFolder, path))
        return done(false);
    platform::crashPoint("lock:noted");
    if (!platform::setReadOnly(path, true))
        return done(false);
    rememberLock(path, self);
    platform::crashPoint("lock:set");
    noted = noteLockTaken(notesFolder, path, self) && noted;
    return done(true);
}

std::optional<TLockOwner> lockNoteOwner(const QString& notesFolder, const QString& path)
{
    if (!platform::isReadOnly(path))
        return std::nullopt;
    const std::optional<platform::FileStatus> status = platform::fileStatus(path);
    if (!status)
        return std::nullopt;
    if (std::optional<TLockOwner> noted = noteOwner(notesFolder, *status, path))
        return noted;
    return rememberedOwner(*status, path);
}

bool lockIsThisCopys(const QString& notesFolder, const QString& path)
{
    return lockNoteOwner(notesFolder, path) == TLockOwner::thisCopy();
}

bool giveBackOwnLock(const QString& notesFolder, const QString& path)
{
    if (!platform::isReadOnly(path))
        return true;
    if (!lockIsThisCopys(notesFolder, path) || !platform::setReadOnly(path, false))
        return false;
    forgetLock(path);
    return true;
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
    if (!lockOwnerHasEnded(notesFolder, path) || !platform::setReadOnly(path, false))
        return false;
    forgetLock(path);
    return true;
}

bool releaseLockOf(const QString& notesFolder, const QString& path, const TLockOwner& owner)
{
    if (lockNoteOwner(notesFolder, path) != owner || !platform::setReadOnly(path, false))
        return false;
    forgetLock(path);
    return true;
}

bool replaceLockedFile(const QString& notesFolder, const QString& path, const QByteArray& bytes, bool* noteWritten)
{
    if (noteWritten)
        *noteWritten = true;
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
    // The note before names this copy or was removed when the lock was taken: none describes the new file.
    bool noted = writeNote(notesFolder, path, {lockState(path), pendingState(temp, now)}, self);
    platform::crashPoint("lock:replacing");
    if (!platform::renameReplacing(temp, path)) {
        discard();
        noted = noteLockTaken(notesFolder, path, self) && noted;
        if (noteWritten)
            *noteWritten = noted;
        return false;
    }
    rememberLock(path, self);
    noted = noteLockTaken(notesFolder, path, self) && noted;
    if (noteWritten)
        *noteWritten = noted;
    return true;
}
