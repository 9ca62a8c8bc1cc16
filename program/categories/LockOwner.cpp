#include "categories/LockOwner.h"

#include "platform/FileSystem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

QString notePath(const QString& runtimeDir, const QString& path)
{
    const QByteArray key = QFileInfo(path).absoluteFilePath().toUtf8();
    return runtimeDir + QStringLiteral("/corvellum-locks/")
        + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex());
}

// The file's identity and its last status change, which every chmod, rename and link count moves on.
QByteArray lockState(const QString& path)
{
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QByteArray::number(quint64(st.st_dev)) + ' ' + QByteArray::number(quint64(st.st_ino)) + ' '
        + QByteArray::number(qint64(st.st_ctim.tv_sec)) + ' ' + QByteArray::number(qint64(st.st_ctim.tv_nsec));
}

} // namespace

void noteLockTaken(const QString& runtimeDir, const QString& path, const platform::ProcessIdentity& owner)
{
    if (runtimeDir.isEmpty())
        return;
    const QString note = notePath(runtimeDir, path);
    const QByteArray state = lockState(path);
    if (state.isEmpty() || !QDir().mkpath(QFileInfo(note).absolutePath()))
        return;
    QFile file(note);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(state + ' ' + QByteArray::number(owner.pid) + ' ' + QByteArray::number(owner.startTicks) + '\n');
}

bool lockOwnerHasEnded(const QString& runtimeDir, const QString& path)
{
    if (runtimeDir.isEmpty() || !platform::isReadOnly(path))
        return false;
    QFile file(notePath(runtimeDir, path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> fields = file.readLine().trimmed().split(' ');
    if (fields.size() != 6 || fields.mid(0, 4).join(' ') != lockState(path))
        return false;
    bool pidOk = false, startOk = false;
    const platform::ProcessIdentity owner{fields[4].toLongLong(&pidOk), fields[5].toULongLong(&startOk)};
    const platform::ProcessIdentity self = platform::currentProcess();
    if (!pidOk || !startOk || owner.pid == self.pid || self.startTicks == 0) // no process table to ask
        return false;
    const auto running = platform::runningProcess(owner.pid);
    return !running || *running != owner;
}
