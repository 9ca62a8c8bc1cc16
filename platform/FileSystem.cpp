#include "platform/FileSystem.h"

#include "platform/FileFaults.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <iterator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace platform {
namespace {

    FileTime fileTimeOf(const struct stat& st)
    {
        return FileTime{int64_t(st.st_mtim.tv_sec), int64_t(st.st_mtim.tv_nsec), uint64_t(st.st_ino),
            int64_t(st.st_size)};
    }

    QByteArray native(const QString& path)
    {
        return QFile::encodeName(path);
    }

    bool statPath(const QString& path, struct stat& st)
    {
        return ::stat(native(path).constData(), &st) == 0;
    }

    bool isReadOnlyMode(mode_t mode)
    {
        return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    }

    QString parentFolder(const QString& path)
    {
        const QString folder = QFileInfo(path).absolutePath();
        return folder.isEmpty() ? QStringLiteral(".") : folder;
    }

    // Makes a rename or a new directory entry durable.
    void syncFolder(const QString& folder)
    {
        const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return;
        ::fsync(fd);
        ::close(fd);
    }

    bool writeAll(int fd, const QByteArray& bytes)
    {
        const char* data = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t n = ::write(fd, data, size_t(left));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            data += n;
            left -= n;
        }
        return true;
    }

    // A read-only file, like on Windows, can be renamed but neither overwritten nor deleted. This holds for
    // root too, so the lock behaves the same everywhere.
    bool refusedAsReadOnly(const QString& path)
    {
        struct stat st;
        if (statPath(path, st) && S_ISREG(st.st_mode) && isReadOnlyMode(st.st_mode)) {
            errno = EACCES;
            return true;
        }
        return false;
    }

    // Create when the file is new, Write when content goes into it or an existing file is truncated.
    bool writeFaultHits(const QString& path, bool exists, bool hasContent)
    {
        if (!exists && fileFaultHits(FileOp::Create, path))
            return true;
        if ((exists || hasContent) && fileFaultHits(FileOp::Write, path))
            return true;
        return false;
    }

    bool renameFaultHits(const QString& from, const QString& to)
    {
        return fileFaultHits(FileOp::Rename, from) || fileFaultHits(FileOp::Rename, to);
    }

    // The target of a symbolic link, so that replacing a linked data file keeps the link.
    QString resolvedTarget(const QString& path)
    {
        struct stat st;
        if (::lstat(native(path).constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
            const QString target = QFileInfo(path).canonicalFilePath();
            if (!target.isEmpty())
                return target;
        }
        return path;
    }

} // namespace

bool fileExists(const QString& path)
{
    struct stat st;
    return !path.isEmpty() && statPath(path, st) && S_ISREG(st.st_mode);
}

bool isSpecialPath(const QString& path)
{
    struct stat st;
    if (path.isEmpty() || ::lstat(native(path).constData(), &st) != 0)
        return false;
    return !fileExists(path);
}

bool folderExists(const QString& path)
{
    struct stat st;
    return !path.isEmpty() && statPath(path, st) && S_ISDIR(st.st_mode);
}

bool isReadOnly(const QString& path)
{
    struct stat st;
    return !path.isEmpty() && statPath(path, st) && isReadOnlyMode(st.st_mode);
}

bool setReadOnly(const QString& path, bool readOnly)
{
    if (path.isEmpty() || fileFaultHits(FileOp::Attribute, path))
        return false;
    struct stat st;
    if (!statPath(path, st))
        return false;
    const mode_t mode = readOnly ? (st.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (st.st_mode | S_IWUSR);
    return ::chmod(native(path).constData(), mode & 07777) == 0;
}

std::optional<FileTime> fileTime(const QString& path)
{
    struct stat st;
    if (path.isEmpty() || !statPath(path, st))
        return std::nullopt;
    return fileTimeOf(st);
}

std::optional<FileStatus> fileStatus(const QString& path)
{
    struct stat st;
    if (path.isEmpty() || !statPath(path, st))
        return std::nullopt;
    return FileStatus{uint64_t(st.st_ino), int64_t(st.st_ctim.tv_sec), int64_t(st.st_ctim.tv_nsec)};
}

std::optional<FileIdentity> fileIdentity(const QString& path)
{
    struct statx st;
    if (path.isEmpty()
        || ::statx(AT_FDCWD, native(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &st) != 0)
        return std::nullopt;
    FileIdentity identity{uint64_t(makedev(st.stx_dev_major, st.stx_dev_minor)), uint64_t(st.stx_ino)};
    if (st.stx_mask & STATX_BTIME)
        identity.birthNanoseconds = uint64_t(st.stx_btime.tv_sec) * 1000000000u + st.stx_btime.tv_nsec;
    return identity;
}

bool keepsFileIdentities(const QString& folder)
{
    if (folder.isEmpty() || fileFaultHits(FileOp::Identity, folder))
        return false;
    struct statfs fs;
    if (::statfs(native(folder).constData(), &fs) != 0)
        return false;
    // File systems whose inode numbers are stored on disk: a rename, a remount or a restart keeps them. FAT,
    // network and FUSE file systems may number files anew, so they are not named here.
    static constexpr unsigned long kStable[] = {
        0xEF53,     // ext2, ext3, ext4
        0x58465342, // xfs
        0x9123683E, // btrfs
        0x01021994, // tmpfs (it does not outlive a restart, and neither do its files)
        0xF2F52010, // f2fs
        0x2FC12FC1, // zfs
        0x52654973, // reiserfs
        0x3153464A, // jfs
        0x3434,     // nilfs
        0xCA451A4E, // bcachefs
    };
    const auto type = static_cast<unsigned long>(fs.f_type);
    return std::find(std::begin(kStable), std::end(kStable), type) != std::end(kStable);
}

bool renameNoReplace(const QString& from, const QString& to)
{
    if (from.isEmpty() || to.isEmpty() || renameFaultHits(from, to))
        return false;
    const QByteArray src = native(from), dst = native(to);
    struct stat st;
    if (::lstat(src.constData(), &st) != 0)
        return false;
    bool done = false;
    const bool exclusive = !fileFaultHits(FileOp::NoReplace, from) && !fileFaultHits(FileOp::NoReplace, to);
    if (exclusive && ::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0) {
        done = true;
    } else if (!exclusive || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
        // The file system cannot rename exclusively: a hard link refuses an existing target too. Between the
        // link and the unlink the file stands under both names.
        if (!S_ISDIR(st.st_mode) && ::link(src.constData(), dst.constData()) == 0) {
            syncFolder(parentFolder(to));
            crashPoint("rename:linked");
            done = ::unlink(src.constData()) == 0;
            if (!done)
                ::unlink(dst.constData()); // the old name stays the file's only one
        } else if (S_ISDIR(st.st_mode) || errno == EPERM || errno == EOPNOTSUPP) {
            struct stat target;
            done = ::lstat(dst.constData(), &target) != 0 && ::rename(src.constData(), dst.constData()) == 0;
        }
    }
    if (done) {
        syncFolder(parentFolder(to));
        if (parentFolder(to) != parentFolder(from))
            syncFolder(parentFolder(from));
    }
    return done;
}

bool renameReplacing(const QString& from, const QString& to)
{
    if (from.isEmpty() || to.isEmpty() || isSpecialPath(to) || renameFaultHits(from, to))
        return false;
    const QString target = resolvedTarget(to);
    if (::rename(native(from).constData(), native(target).constData()) != 0)
        return false;
    syncFolder(parentFolder(target));
    return true;
}

ExchangeResult exchangeFiles(const QString& first, const QString& second)
{
    if (first.isEmpty() || second.isEmpty() || fileFaultHits(FileOp::ExchangeError, first)
        || fileFaultHits(FileOp::ExchangeError, second))
        return ExchangeResult::Failed;
    if (fileFaultHits(FileOp::Exchange, first) || fileFaultHits(FileOp::Exchange, second))
        return ExchangeResult::Unsupported;
    if (::renameat2(AT_FDCWD, native(first).constData(), AT_FDCWD, native(second).constData(), RENAME_EXCHANGE) != 0)
        return errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ? ExchangeResult::Unsupported
                                                                         : ExchangeResult::Failed;
    syncFolder(parentFolder(second));
    if (parentFolder(second) != parentFolder(first))
        syncFolder(parentFolder(first));
    return ExchangeResult::Exchanged;
}

bool removeFile(const QString& path)
{
    if (path.isEmpty() || fileFaultHits(FileOp::Remove, path))
        return false;
    struct stat st;
    if (::lstat(native(path).constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    if (refusedAsReadOnly(path) || ::unlink(native(path).constData()) != 0)
        return false;
    syncFolder(parentFolder(path)); // a power cut must not bring the removed name back
    return true;
}

bool removeLink(const QString& path)
{
    if (path.isEmpty() || fileFaultHits(FileOp::Remove, path))
        return false;
    struct stat st;
    if (::lstat(native(path).constData(), &st) != 0 || S_ISDIR(st.st_mode) || ::unlink(native(path).constData()) != 0)
        return false;
    syncFolder(parentFolder(path));
    return true;
}

bool readFileBytes(const QString& path, QByteArray& bytes, std::optional<FileTime>* readTime)
{
    if (path.isEmpty() || fileFaultHits(FileOp::Read, path))
        return false;
    // Non-blocking open, so that a FIFO in place of a file fails instead of hanging.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    QByteArray out;
    out.reserve(qsizetype(st.st_size));
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        if (n == 0)
            break;
        out.append(buffer, n);
    }
    // The time of the very file read: a save that replaces it meanwhile gets a new inode and time.
    if (ok && readTime)
        *readTime = ::fstat(fd, &st) == 0 ? std::optional<FileTime>(fileTimeOf(st)) : std::nullopt;
    ::close(fd);
    if (ok)
        bytes = std::move(out);
    return ok;
}

bool writeFileBytes(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty() || isSpecialPath(path))
        return false;
    struct stat st;
    const bool existed = statPath(path, st);
    if (existed && !S_ISREG(st.st_mode))
        return false;
    if (writeFaultHits(path, existed, !bytes.isEmpty()))
        return false;
    if (existed && isReadOnlyMode(st.st_mode))
        return false;
    const QByteArray name = native(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        return false;
    ::flock(fd, LOCK_EX | LOCK_NB); // tells isBeingWritten that a live writer has it; the kernel drops it with us
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok && !existed)
        ::unlink(name.constData()); // leave no half-made new file behind
    else if (ok && !existed)
        syncFolder(parentFolder(path));
    return ok;
}

bool isBeingWritten(const QString& path)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    ::close(fd);
    return !free;
}

bool replaceFileAtomically(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty() || isSpecialPath(path))
        return false;
    const QString target = resolvedTarget(path);
    struct stat st;
    const bool existed = statPath(target, st);
    if (existed && !S_ISREG(st.st_mode))
        return false;
    if (writeFaultHits(target, existed, !bytes.isEmpty()))
        return false;
    if (existed && isReadOnlyMode(st.st_mode)) {
        errno = EACCES;
        return false;
    }
    // The temporary name carries the target's, so that a leftover of a crash can be told apart.
    const QString temp
        = target + u'_' + QUuid::createUuid().toString(QUuid::WithBraces).toUpper() + QStringLiteral(".tmp");
    if (!writeFileBytes(temp, bytes))
        return false;
    if (existed)
        ::chmod(native(temp).constData(), st.st_mode & 07777); // keep the target's permissions
    crashPoint("overwrite:written");
    if (renameFaultHits(temp, target) || ::rename(native(temp).constData(), native(target).constData()) != 0) {
        ::unlink(native(temp).constData());
        return false;
    }
    syncFolder(parentFolder(target));
    return true;
}

bool copyFile(const QString& from, const QString& to)
{
    QByteArray bytes;
    return readFileBytes(from, bytes) && replaceFileAtomically(to, bytes);
}

} // namespace platform
