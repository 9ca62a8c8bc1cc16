#include "library/LoadSaveBackup.h"

#include "shared/FileOperations.h"
#include "shared/SettingsLines.h"
#include "shared/XMLHelperLibrary.h"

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

QStringList backupFileLines(const TBackupInfo& info)
{
    QStringList lines = xmlFileHead(QStringLiteral("Backup-Info"), QStringLiteral("CorvellumBackup"));
    lines << valueLine(QStringLiteral("BackupPath"), info.backupPath)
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
    info.backupPath = readXmlString(line(0), QString());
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
    return writeXmlLinesOverwrite(fileName, backupFileLines(backupInfo), SAVE_RETRY_WAIT_MS, noWait) ? 0 : 1;
}
