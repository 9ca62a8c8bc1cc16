#include "categories/LockOwner.h"

#include "platform/FileSystem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

QString notePath(const QString& notesFolder, const QString& path)
{
    const QByteArray key = QFileInfo(path).absoluteFilePath().toUtf8();
    return notesFolder + u'/' + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex());
}

// The file's inode and its last status change, which every chmod, rename and link count moves on. The
// device number is left out: a network or removable disk may get another one after a restart.
QByteArray lockState(const QString& path)
{
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QByteArray::number(quint64(st.st_ino)) + ' ' + QByteArray::number(qint64(st.st_ctim.tv_sec)) + ' '
        + QByteArray::number(qint64(st.st_ctim.tv_nsec));
}

// A field of the note's line; a blank inside would shift the fields after it.
QByteArray field(const QByteArray& value)
{
    return value.isEmpty() || value.contains(' ') || value.contains('\n') ? QByteArrayLiteral("-") : value;
}

constexpr int kStateFields = 3;
const QByteArray kPending = QByteArrayLiteral("pending");
// How long after its note a pending lock may be set, on a machine however busy.
constexpr qint64 kPendingLockSecs = 30;
constexpr int kNoteFields = kStateFields + 4;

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

namespace {

void writeNote(const QString& notesFolder, const QString& path, const QByteArray& state, const TLockOwner& owner)
{
    if (notesFolder.isEmpty() || state.isEmpty() || !QDir().mkpath(notesFolder))
        return;
    QFile::setPermissions(notesFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile file(notePath(notesFolder, path));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(state + ' ' + QByteArray::number(owner.process.pid) + ' '
            + QByteArray::number(owner.process.startTicks) + ' ' + field(owner.boot.bootId) + ' '
            + field(owner.boot.machineId) + '\n');
}

// A lock being set: the file's inode and the time of the note, in place of the status change still to come.
QByteArray pendingState(const QString& path, qint64 nowSecs)
{
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QByteArray::number(quint64(st.st_ino)) + ' ' + kPending + ' ' + QByteArray::number(nowSecs);
}

// The lock a pending note announced: the same file, read-only since a moment after the note.
bool isPendingLock(const QList<QByteArray>& fields, const QString& path)
{
    struct stat st { };
    if (fields[1] != kPending || ::stat(QFile::encodeName(path).constData(), &st) != 0
        || fields[0] != QByteArray::number(quint64(st.st_ino)))
        return false;
    bool ok = false;
    const qint64 notedAt = fields[2].toLongLong(&ok);
    return ok && st.st_ctim.tv_sec >= notedAt - 1 && st.st_ctim.tv_sec <= notedAt + kPendingLockSecs;
}

} // namespace

void noteLockTaken(const QString& notesFolder, const QString& path, const TLockOwner& owner)
{
    writeNote(notesFolder, path, lockState(path), owner);
}

void noteLockBeingTaken(const QString& notesFolder, const QString& path, const TLockOwner& owner, qint64 nowSecs)
{
    writeNote(notesFolder, path, pendingState(path, nowSecs), owner);
}

bool takeLockWithNote(const QString& notesFolder, const QString& path)
{
    noteLockBeingTaken(notesFolder, path);
    const bool locked = platform::setReadOnly(path, true);
    if (locked)
        noteLockTaken(notesFolder, path);
    return locked;
}

bool lockOwnerHasEnded(const QString& notesFolder, const QString& path)
{
    if (notesFolder.isEmpty() || !platform::isReadOnly(path))
        return false;
    QFile file(notePath(notesFolder, path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> fields = file.readLine().trimmed().split(' ');
    if (fields.size() != kNoteFields
        || (fields.mid(0, kStateFields).join(' ') != lockState(path) && !isPendingLock(fields, path)))
        return false;
    const QByteArray& bootId = fields[kStateFields + 2];
    const QByteArray& machineId = fields[kStateFields + 3];
    // Only this machine's own processes can be asked; a home folder shared with others holds their notes too.
    if (machineId == "-" || machineId != field(platform::currentBoot().machineId) || bootId == "-")
        return false;
    bool pidOk = false, startOk = false;
    const platform::ProcessIdentity owner{fields[kStateFields].toLongLong(&pidOk),
        fields[kStateFields + 1].toULongLong(&startOk)};
    return pidOk && startOk && platform::processHasEnded(owner, {machineId, bootId});
}

bool takeOverLockOfEndedOwner(const QString& notesFolder, const QString& path)
{
    return lockOwnerHasEnded(notesFolder, path) && platform::setReadOnly(path, false);
}
