/*
 * Reads and writes the program's line-based data files, and provides temporary files, MD5 hashes,
 * file times, a folder write test and file-manager opening. Loaders go through loadXmlLines, which
 * reads with readLines, tries once more only when an existing file cannot be read yet, and then
 * trims the lines to those after the root tag. Writers first turn lines into bytes with
 * encodeXmlLines, then either replace the file in place (writeXmlLinesOverwrite) or write a
 * GUID-named temporary file in the target's folder and rename it over the target
 * (replaceFileByRename). All waits go through waitBeforeRetry, which caps them at one second.
 */
#include "shared/FileOperations.h"

#include "shared/GeneralHelperLibrary.h"
#include "platform/AnsiText.h"
#include "platform/FileFaults.h"
#include "platform/FileSystem.h"
#include "platform/ShellLauncher.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace {

// Returned in place of a path when no name or file could be made; callers compare against it
// rather than against an empty string.
const QString kErrorName = QStringLiteral("ERROR");
// Written and read back by testFolderWriteAccess to prove that a round trip keeps the text.
const QString kTestLine = QStringLiteral("This is a Corvellum Test!");

// "data" becomes "data/" and "data/" stays as it is; an empty folder stays empty, so the temporary
// name is then just the bare file name.
QString withTrailingDelimiter(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

// absolutePath also resolves a relative name, so the temporary file is put in the target's own
// folder and the later rename stays within one folder.
QString folderOf(const QString& fileName)
{
    return QFileInfo(fileName).absolutePath();
}

enum class ReadOutcome { Okay, Missing, Unreadable };

// The caller's list is replaced only on success, so a failed read leaves it untouched.
ReadOutcome readLines(const QString& fileName, QStringList& lines, std::optional<platform::FileTime>& readTime)
{
    if (!platform::fileExists(fileName))
        return ReadOutcome::Missing;
    QStringList read;
    if (!platform::readAnsiLines(fileName, read, &readTime))
        return ReadOutcome::Unreadable;
    lines = std::move(read);
    return ReadOutcome::Okay;
}

TInternalLoadSaveState stateOf(ReadOutcome outcome)
{
    switch (outcome) {
    case ReadOutcome::Okay: return RESULT_LOADSAVEOKAY;
    case ReadOutcome::Missing: return RESULT_ERRORNOTEXISTS;
    case ReadOutcome::Unreadable: return RESULT_ERRORLOCKED;
    }
    // Reached only for a value outside the enumerators.
    return RESULT_ERRORLOCKED;
}

// A wait before a retry blocks the window's thread, so it never lasts longer than a second.
void waitBeforeRetry(int ms)
{
    // A column file's 10000 ms becomes a 1000 ms wait; the calendar's 1 ms stays 1 ms.
    waitWithHourglass(std::min(ms, 1000));
}

// Makes the target writable again, as a writer must before replacing it.
bool clearReadOnlyIfSet(const QString& fileName)
{
    // Because of the short-circuit, setReadOnly is called only when the flag is actually set.
    return !platform::isReadOnly(fileName) || platform::setReadOnly(fileName, false);
}

bool overwriteOnce(const QString& fileName, const QByteArray& bytes)
{
    // When clearing the flag fails, no replacement is attempted.
    return clearReadOnlyIfSet(fileName) && platform::replaceFileAtomically(fileName, bytes);
}

// Days since 1899-12-30 with the time of day as fraction.
double toDayCount(const QDateTime& local, int64_t subMillisecondNanos)
{
    // Day 0 is 1899-12-30, so 1900-01-01 gives 2.
    static const QDate epoch(1899, 12, 30);
    const double day = double(epoch.daysTo(local.date()));
    const double nanosOfDay = double(local.time().msecsSinceStartOfDay()) * 1e6 + double(subMillisecondNanos);
    // 86400e9 is the number of nanoseconds in a day, so noon gives 43,200,000 ms × 1e6 / 86400e9 =
    // 0.5.
    return day + nanosOfDay / 86400e9;
}

} // namespace

TXmlLoadResult loadXmlLines(const QString& fileName, const QString& rootName, int waitMs)
{
    TXmlLoadResult result;
    // A folder, pipe, device or broken link will not turn into the file by waiting.
    if (platform::isSpecialPath(fileName)) {
        result.xmlLoadState = RESULT_ERRORLOCKED;
        return result;
    }
    // Every save replaces its file in one rename, so a file that is missing or short stays so: only one
    // that exists but cannot be read yet may become readable.
    ReadOutcome outcome = readLines(fileName, result.xmlLines, result.fileTime);
    if (outcome == ReadOutcome::Unreadable) {
        waitBeforeRetry(waitMs);
        outcome = readLines(fileName, result.xmlLines, result.fileTime);
    }
    if (outcome != ReadOutcome::Okay) {
        result.xmlLines.clear();
        result.xmlLoadState = stateOf(outcome);
        return result;
    }
    if (result.xmlLines.size() < 3) {
        result.xmlLines.clear();
        result.xmlLoadState = RESULT_ERROREMPTY;
        return result;
    }
    // findLineIndex falls back to a substring match, so an indented root tag is still found; an
    // exact match, ignoring case, wins.
    const int start = findLineIndex(result.xmlLines, u'<' + rootName + u'>');
    const int end = findLineIndex(result.xmlLines, QStringLiteral("</") + rootName + u'>');
    // A missing tag, or a closing tag on or before the opening one, gives RESULT_ERRORINDEX.
    if (start < 0 || end < 0 || start >= end) {
        result.xmlLines.clear();
        result.xmlLoadState = RESULT_ERRORINDEX;
        return result;
    }
    // Only the lines up to and including the opening tag are dropped; the closing tag and anything
    // after it stay. For "head", "<R>", "a", "</R>", start is 1 and the result is "a", "</R>".
    result.xmlLines.erase(result.xmlLines.begin(), result.xmlLines.begin() + start + 1);
    result.xmlLoadState = RESULT_LOADSAVEOKAY;
    return result;
}

QByteArray encodeXmlLines(const QStringList& lines)
{
    QString text;
    qsizetype size = 0;
    // The 2 counts the CR LF that follows every line, the last one included.
    for (const QString& line : lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const QString& line : lines) {
        text += line;
        text += QLatin1StringView("\r\n");
    }
    return platform::toAnsi(text);
}

bool writeXmlLinesOverwrite(const QString& fileName, const QStringList& lines, int retryWaitMs, bool noWait)
{
    // The bytes are encoded once, so both attempts write exactly the same content.
    const QByteArray bytes = encodeXmlLines(lines);
    if (overwriteOnce(fileName, bytes))
        return true;
    // With noWait the second attempt follows at once.
    if (!noWait)
        waitBeforeRetry(retryWaitMs);
    return overwriteOnce(fileName, bytes);
}

bool writeXmlLinesReplaceByRename(const QString& fileName, const QStringList& lines, int retryWaitMs, bool noWait)
{
    return replaceFileByRename(fileName, encodeXmlLines(lines), retryWaitMs, noWait);
}

bool replaceFileByRename(const QString& fileName, const QByteArray& bytes, int retryWaitMs, bool noWait)
{
    const QString temp = buildTempFileName(folderOf(fileName), QFileInfo(fileName).fileName());
    if (temp == kErrorName)
        return false;
    // A partly written temporary file is removed before the retry, and again after a second
    // failure, so none is left behind.
    if (!platform::writeFileBytes(temp, bytes)) {
        platform::removeFile(temp);
        if (!noWait)
            waitBeforeRetry(retryWaitMs);
        if (!platform::writeFileBytes(temp, bytes)) {
            platform::removeFile(temp);
            return false;
        }
    }
    platform::crashPoint("replace:written");
    // One rename over the target: its name always holds a complete file, old or new. A failure leaves
    // the old file and removes the temporary one.
    const bool hadTarget = platform::fileExists(fileName);
    if ((hadTarget && !clearReadOnlyIfSet(fileName)) || !platform::renameReplacing(temp, fileName)) {
        platform::removeFile(temp);
        return false;
    }
    return true;
}

QString buildTempFileName(const QString& folder, const QString& prefix)
{
    // For folder "/d" and prefix "Column1.xml" the result is "/d/Column1.xml_{GUID}.tmp".
    const QString guid = newGuidString();
    if (guid.isEmpty())
        return kErrorName;
    return withTrailingDelimiter(folder) + prefix + u'_' + guid + QStringLiteral(".tmp");
}

QString createTempFile(const QString& folder, const QString& prefix)
{
    const QString name = buildTempFileName(folder, prefix);
    // The file is created empty by writing zero bytes.
    if (name == kErrorName || !platform::writeFileBytes(name, QByteArray()))
        return kErrorName;
    return name;
}

QString createProgramTempFile(const QString& folder)
{
    return createTempFile(folder, QStringLiteral("CorvellumTempFile"));
}

QString fileMd5Hex(const QString& fileName)
{
    // When platform::fileFaultHits reports a read fault for this name, the same exception is
    // thrown as for a real read failure.
    if (platform::fileFaultHits(platform::FileOp::Read, fileName))
        throw std::runtime_error("Cannot read " + fileName.toStdString());
    QFile file(fileName);
    if (!platform::fileExists(fileName) || !file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot open " + fileName.toStdString());
    QCryptographicHash hash(QCryptographicHash::Md5);
    // addData reads the device to its end; the error check also catches a read that failed midway.
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        throw std::runtime_error("Cannot read " + fileName.toStdString());
    // toHex produces lower-case digits.
    return QString::fromLatin1(hash.result().toHex());
}

std::optional<QString> fileMd5HexIfReadable(const QString& fileName)
{
    try {
        return fileMd5Hex(fileName);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

double fileDateTime(const QString& fileName)
{
    const auto time = platform::fileTime(fileName);
    if (!time)
        return -1;
    // The whole milliseconds go into the QDateTime and the remainder is passed on: 123456789 ns
    // adds 123 ms and passes 456789 ns, so the fraction keeps nanosecond precision.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(time->seconds * 1000 + time->nanoseconds / 1000000);
    return toDayCount(local, time->nanoseconds % 1000000);
}

uint8_t testFolderWriteAccess(const QString& folder)
{
    const QString name = createProgramTempFile(folder);
    // A name was made but no file exists: any remains are removed anyway, and the result is step
    // 1.
    if (name == kErrorName || !platform::fileExists(name)) {
        if (name != kErrorName)
            platform::removeFile(name);
        return 1;
    }
    // Clears the read-only flag before removing, since the failing step may have left it set.
    const auto fail = [&name](uint8_t code) {
        platform::setReadOnly(name, false);
        platform::removeFile(name);
        return code;
    };
    // Off, on, off: this checks both directions and leaves the file writable for step 3.
    if (!platform::setReadOnly(name, false) || !platform::setReadOnly(name, true)
        || !platform::setReadOnly(name, false))
        return fail(2);
    if (!platform::writeFileBytes(name, encodeXmlLines({kTestLine})))
        return fail(3);
    QStringList lines;
    // The line comes back without its CR LF, so it must equal kTestLine exactly.
    if (!platform::readAnsiLines(name, lines) || lines.isEmpty() || lines.first() != kTestLine)
        return fail(4);
    if (!platform::removeFile(name))
        return fail(5);
    return 0;
}

void openExplorerAt(const QString& path, bool select)
{
    showHourglass();
    // The catch-all makes sure hideHourglass always follows showHourglass.
    try {
        QString target = path;
        if (!platform::fileExists(path)) {
            // A folder opens itself; anything else opens its folder, nothing selected.
            if (!platform::folderExists(path) && !path.endsWith(u'/'))
                target = withTrailingDelimiter(QFileInfo(path).path());
            select = false;
        }
        platform::showInFileManager(target, select);
    } catch (...) {
    }
    hideHourglass();
}

QString findFileAnyCase(const QString& folder, const QString& name)
{
    // folder is joined without a delimiter, so it must end in '/'. An exact name is found without
    // listing the folder.
    if (platform::fileExists(folder + name))
        return name;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        // The listing is sorted by name, so for "skin.ini" a folder holding "Skin.INI" returns
        // "Skin.INI"; the existence check makes sure the entry is a file that is still present.
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && platform::fileExists(folder + entry))
            return entry;
    }
    return {};
}
