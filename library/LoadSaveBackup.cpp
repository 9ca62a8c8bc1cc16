#include "library/LoadSaveBackup.h"

#include "shared/DataFolderPaths.h"
#include "shared/FileOperations.h"
#include "shared/SettingsLines.h"
#include "shared/XMLHelperLibrary.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int LOAD_WAIT_MS = 1;
constexpr int SAVE_RETRY_WAIT_MS = 1;
constexpr int VALUE_INDENT = 4;
// Every "=" stands in the 24th column.
constexpr int EQUALS_COLUMN = 24;

constexpr std::array TERM_WORDS{std::pair{BACKUPNONE, "NONE"}, std::pair{BACKUPHOUR, "HOUR"},
    std::pair{BACKUPDAY, "DAY"}, std::pair{BACKUPWEEK, "WEEK"}};

QString valueLine(const QString& tag, const QString& value)
{
    const int pad = EQUALS_COLUMN - 1 - VALUE_INDENT - int(tag.size()) - 2;
    return xmlValueLine(VALUE_INDENT, tag, pad, value);
}

const QString kBackupXml = QStringLiteral("Backup.xml");
const QString kOwnFolderName = QStringLiteral("Backup");
// A folder inside the data folder is written relative to it with this mark. Other relative texts (which
// this program never writes) are read as they stand: the backup refuses the bare "Backup/".
const QString kInDataFolder = QStringLiteral("./");

// The backup folder as the file in dataFolder holds it.
QString backupFolderText(const QString& folder, const QString& dataFolder)
{
    const QString text = folderTextInDataFolder(folder, dataFolder);
    if (text == folder)
        return text;
    if (text == QLatin1String("."))
        return kInDataFolder;
    return text.startsWith(kInDataFolder) ? text : kInDataFolder + text;
}

// dataFolder: the folder the file lies in.
QStringList backupFileLines(const TBackupInfo& info, const QString& dataFolder)
{
    QStringList lines = xmlFileHead(QStringLiteral("Backup-Info"), QStringLiteral("CorvellumBackup"));
    lines << valueLine(QStringLiteral("BackupPath"), backupFolderText(info.backupPath, dataFolder))
          << valueLine(QStringLiteral("DoNotChangePath"), xmlBoolText(info.backupDoNotChangePath))
          << valueLine(QStringLiteral("RepetitionTerm"), wordFromEnum(info.backupRepetitionTerm, TERM_WORDS, "NONE"))
          << valueLine(QStringLiteral("RepetitionNumber"), QString::number(info.backupRepetitionNumber))
          << valueLine(QStringLiteral("LastPath"), info.backupLastPath)
          << valueLine(QStringLiteral("LastYear"), QString::number(info.backupLastYear))
          << valueLine(QStringLiteral("LastMonth"), QString::number(info.backupLastMonth))
          << valueLine(QStringLiteral("LastDay"), QString::number(info.backupLastDay))
          << valueLine(QStringLiteral("LastHour"), QString::number(info.backupLastHour))
          << valueLine(QStringLiteral("LastMinute"), QString::number(info.backupLastMinute))
          << QStringLiteral("</CorvellumBackup>");
    return lines;
}

// The folder the text names, a text in the data folder's form resolved in dataFolder.
QString folderOfText(const QString& text, const QString& dataFolder)
{
    return text.startsWith(kInDataFolder) ? folderFromDataFolderText(text, dataFolder) : text;
}

// The backup folder's text of the Backup.xml in folder as it stands there; empty when it cannot be read.
QString storedBackupFolderText(const QString& folder)
{
    const TXmlLoadResult loaded
        = loadXmlLines(withTrailingDelimiter(folder) + kBackupXml, QStringLiteral("CorvellumBackup"), LOAD_WAIT_MS);
    if (loaded.xmlLoadState != RESULT_LOADSAVEOKAY || loaded.xmlLines.isEmpty())
        return {};
    return readXmlString(loaded.xmlLines.first(), QString());
}

bool sameFolderText(const QString& a, const QString& b)
{
    const auto bare = [](QString text) {
        while (endsWithDelimiter(text))
            text.chop(1);
        return text;
    };
    return !a.isEmpty() && bare(a) == bare(b);
}

// Whether the Backup.xml of folder names the folder's own "Backup" folder as its backup folder: then folder
// is a program folder, and that is its own backup folder.
bool backsUpIntoItsOwnFolder(const QString& folder)
{
    const QString text = storedBackupFolderText(folder);
    const QString own = withTrailingDelimiter(folder) + kOwnFolderName;
    return !text.isEmpty() && QDir::cleanPath(folderOfText(text, folder)) == QDir::cleanPath(own);
}

// The backup folder of the file's text in dataFolder. A whole path is kept, but for the own "Backup" folder
// of another program folder, which stands for this folder's own: older copies wrote the whole path, so a
// copied program folder would back up into the original's backups, and a moved one would ask for its former
// place. It counts as such a folder when
// - its program folder is there and backs up into it (that folder's Backup.xml names it), or
// - this folder's own "Backup" folder holds a backup that was made into it (the Backup.xml copied there
//   names it): the folder came along with the program folder.
// Any other folder, also one named "Backup" elsewhere, is the user's choice and stays.
QString backupFolderFromText(const QString& text, const QString& dataFolder)
{
    if (dataFolder.isEmpty() || !isAbsoluteAnywhere(text))
        return folderOfText(text, dataFolder);
    const QString data = withTrailingDelimiter(dataFolder);
    const QString own = data + kOwnFolderName + u'/';
    const QStringList names = pathNames(text);
    if (text.startsWith(data) || names.isEmpty() || names.last() != kOwnFolderName)
        return text;
    const bool otherProgramFolder
        = QDir::isAbsolutePath(text) && backsUpIntoItsOwnFolder(QFileInfo(QDir::cleanPath(text)).path());
    return otherProgramFolder || sameFolderText(storedBackupFolderText(own), text) ? own : text;
}

} // namespace

TBackupInfo defaultBackupInfo(const QString& databasePath)
{
    TBackupInfo info;
    info.backupPath = withTrailingDelimiter(databasePath) + QStringLiteral("Backup/");
    return info;
}

TBackupInfo loadBackupInfoFile(const QString& fileName)
{
    // The callers replace the record when the file cannot be used, so the folder here is only a stand-in.
    TBackupInfo info = defaultBackupInfo(QFileInfo(fileName).path());
    const TXmlLoadResult loaded = loadXmlLines(fileName, QStringLiteral("CorvellumBackup"), LOAD_WAIT_MS);
    info.backupInternalLoadSaveState = loaded.xmlLoadState;
    if (loaded.xmlLoadState != RESULT_LOADSAVEOKAY)
        return info;
    // Each line is read on its own: a missing line gives its fallback.
    const QStringList& lines = loaded.xmlLines;
    const QString missing; // no equals-blank-quote mark: every reader falls back
    auto line = [&lines, &missing](qsizetype i) -> const QString& { return i < lines.size() ? lines[i] : missing; };
    info.backupPath = backupFolderFromText(readXmlString(line(0), QString()), QFileInfo(fileName).absolutePath());
    info.backupDoNotChangePath = readXmlBoolean(line(1), false);
    info.backupRepetitionTerm = enumFromWord(readXmlString(line(2), QStringLiteral("NONE")), TERM_WORDS, BACKUPWEEK);
    info.backupRepetitionNumber = int8_t(readXmlInteger(line(3), 0, 0, 31));
    info.backupLastPath = readXmlString(line(4), QStringLiteral("-/-"));
    info.backupLastYear = readXmlInteger(line(5), 1900, 1900, 3000);
    info.backupLastMonth = uint8_t(readXmlInteger(line(6), 1, 1, 12));
    info.backupLastDay = uint8_t(readXmlInteger(line(7), 1, 1, 31));
    info.backupLastHour = uint8_t(readXmlInteger(line(8), 1, 0, 24));
    info.backupLastMinute = uint8_t(readXmlInteger(line(9), 1, 0, 60));
    return info;
}

uint8_t saveBackupInfoFile(const TBackupInfo& backupInfo, const QString& fileName, bool noWait)
{
    // Backup.xml lies in the data folder.
    const QStringList lines = backupFileLines(backupInfo, QFileInfo(fileName).absolutePath());
    return writeXmlLinesOverwrite(fileName, lines, SAVE_RETRY_WAIT_MS, noWait) ? 0 : 1;
}
