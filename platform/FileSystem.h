#pragma once
// File services with the Windows semantics the data files rely on. Every operation that changes or reads
// a file consults the injected faults (FileFaults.h) first, so tests can make any step fail; the queries
// (exists, read-only test, file time) are never faulted.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace platform {

// A file's modification time, with the file's identity and size: a save replaces a file by renaming
// a new one over it, so two saves within one tick of the file system's clock still compare unequal.
struct FileTime {
    int64_t seconds = 0;
    int64_t nanoseconds = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    friend bool operator==(const FileTime&, const FileTime&) = default;
};

bool fileExists(const QString& path); // a regular file (following links)
// Something other than a regular file stands at path: a folder, FIFO, device, socket or dangling link.
// Data files are never read from, waited for or replaced over such a path.
bool isSpecialPath(const QString& path);
bool folderExists(const QString& path);
// The read-only attribute is "no write bits": set = chmod a-w, clear = add u+w, test = mode bits.
// As on Windows, a read-only file can be renamed but not overwritten or deleted (also for root).
bool isReadOnly(const QString& path);
bool setReadOnly(const QString& path, bool readOnly); // fault kind Attribute
// Last-write time with nanoseconds, following links; empty when missing.
std::optional<FileTime> fileTime(const QString& path);
// The file's identity and the time of its last status change, which every chmod, rename and link count
// moves on; empty when missing.
struct FileStatus {
    uint64_t inode = 0;
    int64_t changeSeconds = 0;
    int64_t changeNanoseconds = 0;
    friend bool operator==(const FileStatus&, const FileStatus&) = default;
};
std::optional<FileStatus> fileStatus(const QString& path);
// Which file a name stands for: its device and inode (the name itself, not a link's target). A rename and an
// exchange take the identity along with the file; a save that replaces a file gives the name a new one.
// Where the file system tells its birth time, that tells a new file apart from an earlier one whose freed inode
// number it was given (ext4 hands freed numbers out again at once); 0 where it is not known.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t birthNanoseconds = 0;
    // The same file: births are compared where both are known.
    bool sameFile(const FileIdentity& other, bool compareDevices = true) const
    {
        return inode == other.inode && (!compareDevices || device == other.device)
            && (birthNanoseconds == 0 || other.birthNanoseconds == 0 || birthNanoseconds == other.birthNanoseconds);
    }
    friend bool operator==(const FileIdentity& a, const FileIdentity& b) { return a.sameFile(b); }
};
std::optional<FileIdentity> fileIdentity(const QString& path);
// The folder's file system keeps file identities across renames and restarts (fault kind Identity plays one
// that does not).
bool keepsFileIdentities(const QString& folder);
// Rename that refuses an existing target (fault kind Rename, matched on either name). Where the file system
// cannot (fault kind NoReplace plays that), a link and an unlink do it.
bool renameNoReplace(const QString& from, const QString& to);
// Renames from over to in one atomic step, so that to always names a complete file (fault kind Rename,
// matched on either name). A symbolic link at to is kept: its target is replaced. Refuses a special path.
bool renameReplacing(const QString& from, const QString& to);
// Swaps the names of two files in one step, so that no moment shows one of them missing
// (renameat2 RENAME_EXCHANGE), synced. Unsupported where the file system cannot (fault kind Exchange
// plays that); fault kind ExchangeError, matched on either name, makes it fail.
enum class ExchangeResult { Exchanged, Unsupported, Failed };
ExchangeResult exchangeFiles(const QString& first, const QString& second);
// Fault kind Remove; refuses a read-only file. The folder is synced after the removal.
bool removeFile(const QString& path);
// Removes one name of a file that another name still holds (a rename stopped between its link and its
// unlink): the file stays, so its read-only attribute does not refuse it. Fault kind Remove; synced.
bool removeLink(const QString& path);
// Fault kind Read. readTime, when given, gets the last-write time of the file as it was read.
bool readFileBytes(const QString& path, QByteArray& bytes, std::optional<FileTime>* readTime = nullptr);
// Creates or truncates path and writes the bytes, fsync'ed (fault kinds: Create for a new file, Write for
// content or an existing file). A new file whose write fails is removed again. Refuses a read-only file.
bool writeFileBytes(const QString& path, const QByteArray& bytes);
// A process holds path open for writeFileBytes now; also true when that cannot be told (no lock support).
bool isBeingWritten(const QString& path);
// Replaces path by a complete, fsync'ed temporary file ("<file name>_<GUID>.tmp") in the same folder
// renamed over it; the target is never missing or truncated after a failure, and the temporary file is
// removed. Faults as writeFileBytes, for the target's name. Clears nothing: a read-only target is refused,
// callers clear the attribute first. A symbolic link is kept: its target is replaced.
bool replaceFileAtomically(const QString& path, const QByteArray& bytes);
// Overwrites the target atomically (fault kind Read for the source); refuses a read-only target.
bool copyFile(const QString& from, const QString& to);

} // namespace platform
