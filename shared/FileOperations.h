#pragma once
#include "LoadSaveState.h"

#include <QString>
#include <QStringList>
#include <cstdint>

struct TXmlLoadResult {
    QStringList xmlLines;
    TInternalLoadSaveState xmlLoadState = RESULT_LOADSAVEOKAY;
};

// Reads a data file into lines; on success the lines begin right after "<rootName>".
TXmlLoadResult loadXmlLines(const QString& fileName, const QString& rootName, int waitMs);

// Writers. Both build on a complete, fsync'ed temporary file in the target's folder; a failed write never
// leaves the target missing or truncated.
// Overwrite in place: clear the read-only attribute, replace the file; on failure wait retryWaitMs (unless
// noWait) and try once more. Returns success.
bool writeXmlLinesOverwrite(const QString& fileName, const QStringList& lines, int retryWaitMs, bool noWait);
// Replace by rename (column files): temp "<prefix>_<GUID>.tmp", target renamed to "<target>_qw_<GUID>.tmp",
// temp renamed to the target, backup deleted. A failed write of the temp file is retried once after
// retryWaitMs unless noWait.
bool writeXmlLinesReplaceByRename(const QString& fileName, const QStringList& lines, const QString& prefix,
    int retryWaitMs, bool noWait);
// The same protocol for callers that produce the bytes themselves (category files).
bool replaceFileByRename(const QString& fileName, const QByteArray& bytes, const QString& prefix,
    int retryWaitMs, bool noWait);
// Encodes lines as Windows-1252, each ended by CR LF.
QByteArray encodeXmlLines(const QStringList& lines);

QString createTempFile(const QString& folder, const QString& prefix); // "ERROR" on failure
QString createProgramTempFile(const QString& folder);
QString buildTempFileName(const QString& folder, const QString& prefix); // "ERROR" on failure
QString fileMd5Hex(const QString& fileName);                            // throws std::runtime_error
double fileDateTime(const QString& fileName);                           // -1 when missing
uint8_t testFolderWriteAccess(const QString& folder);                   // step code 0..5
void openExplorerAt(const QString& path, bool select);
