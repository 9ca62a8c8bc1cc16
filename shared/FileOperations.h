#pragma once
#include "platform/FileSystem.h"
#include "shared/LoadSaveState.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

struct TXmlLoadResult {
    QStringList xmlLines;
    TInternalLoadSaveState xmlLoadState = RESULT_LOADSAVEOKAY;
    // The last-write time of the file that was read (empty when it could not be read).
    std::optional<platform::FileTime> fileTime;
};

// Reads a data file into lines; on success the lines begin right after "<rootName>". A file that exists
// but cannot be read is tried once more after waitMs (at most a second) behind the hourglass; a missing
// one, or one of fewer than 3 lines, fails at once. On failure the line list is empty. Something other than a regular
// file at fileName (a folder, FIFO, device or dangling link) gives RESULT_ERRORLOCKED at once.
TXmlLoadResult loadXmlLines(const QString& fileName, const QString& rootName, int waitMs);

// Writers. Both build on a complete, fsync'ed temporary file in the target's folder; a failed write never
// leaves the target missing or truncated.
// Overwrite in place: clear the read-only attribute, replace the file; on failure wait retryWaitMs (at most a
// second; not when noWait) and try once more. Returns success.
bool writeXmlLinesOverwrite(const QString& fileName, const QStringList& lines, int retryWaitMs, bool noWait);
// Replace by rename (column files): a complete temp "<target's file name>_<GUID>.tmp" renamed over the
// target in one step, so that the target's name never stands empty. A failed write of the temp file is retried once
// after retryWaitMs (at most a second) unless noWait. A failure leaves the old file under its own name and no temporary
// file; a target that does not exist yet is simply created.
bool writeXmlLinesReplaceByRename(const QString& fileName, const QStringList& lines, int retryWaitMs, bool noWait);
// The same protocol for callers that produce the bytes themselves (category files).
bool replaceFileByRename(const QString& fileName, const QByteArray& bytes, int retryWaitMs, bool noWait);
// Encodes lines as Windows-1252, each ended by CR LF.
QByteArray encodeXmlLines(const QStringList& lines);

QString createTempFile(const QString& folder, const QString& prefix);    // "ERROR" on failure
QString createProgramTempFile(const QString& folder);                    // prefix "CorvellumTempFile"
QString buildTempFileName(const QString& folder, const QString& prefix); // "ERROR" on failure
QString fileMd5Hex(const QString& fileName);                             // lower-case; throws std::runtime_error
std::optional<QString> fileMd5HexIfReadable(const QString& fileName);    // the same; empty where it throws
// Last-write time as days since 1899-12-30 (local time, fraction = time of day); -1 when missing. For
// change detection prefer platform::fileTime, which keeps the exact nanoseconds.
double fileDateTime(const QString& fileName);
// 0 when files can be created, have their read-only attribute changed, be written, read and deleted in the
// folder; else the failing step 1..5. The test file never stays behind.
uint8_t testFolderWriteAccess(const QString& folder);
// The file manager at path with the file selected (select), or at the folder; a path that is no file opens
// its folder (a folder itself) with nothing selected.
void openExplorerAt(const QString& path, bool select);

// The name under which folder (ending in '/') holds a file called name in any letter case: name itself
// when it exists, else the first match in name order; empty when there is none. Files made on systems
// that ignore letter case (skins, older databases) are found by their written names this way.
QString findFileAnyCase(const QString& folder, const QString& name);
