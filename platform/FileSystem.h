#pragma once
// File services with the Windows semantics the data files rely on. Every operation consults the injected
// faults (FileFaults.h) first, so tests can make any step fail.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace platform {

struct FileTime {
    int64_t seconds = 0;
    int64_t nanoseconds = 0;
    friend bool operator==(const FileTime&, const FileTime&) = default;
};

bool fileExists(const QString& path);     // a regular file (following links)
bool folderExists(const QString& path);
// The read-only attribute is "no write bits": set = chmod a-w, clear = add u+w, test = mode bits.
bool isReadOnly(const QString& path);
bool setReadOnly(const QString& path, bool readOnly);
// Last-write time with nanoseconds, following links; empty when missing.
std::optional<FileTime> fileTime(const QString& path);
// Rename that refuses an existing target.
bool renameNoReplace(const QString& from, const QString& to);
bool removeFile(const QString& path);
bool readFileBytes(const QString& path, QByteArray& bytes);
// Creates or truncates path and writes the bytes, fsync'ed.
bool writeFileBytes(const QString& path, const QByteArray& bytes);
// Replaces path by a complete, fsync'ed temporary file in the same folder renamed over it; the target is
// never missing or truncated after a failure. Clears nothing: callers clear the read-only attribute.
bool replaceFileAtomically(const QString& path, const QByteArray& bytes);
bool copyFile(const QString& from, const QString& to); // overwrites the target atomically

}
