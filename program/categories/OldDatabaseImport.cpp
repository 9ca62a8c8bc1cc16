/*
 * Converts an older database in two parts. Config.qd5 fills the three column files, Backup.xml and
 * Plugins.xml, and any of these that already exists is kept. Each old category file, in order 1 to
 * 60, is read, parsed, converted and serialized, and the serialized bytes are parsed again and
 * compared before anything is written. storeConvertedCategory then writes and reads back the new
 * file, and only after that is the old file renamed. settle records every outcome; a FAILED
 * outcome stops the run, and later files are recorded as NOT_REACHED and keep their names.
 */
#include "categories/OldDatabaseImport.h"

#include "categories/CategoryFileLines.h"
#include "categories/CategoryFileReader.h"
#include "categories/CategoryFileWriter.h"
#include "categories/OldCategoryFile.h"
#include "categories/OldDatabaseFiles.h"
#include "library/LoadSaveBackup.h"
#include "platform/AnsiText.h"
#include "platform/FileSystem.h"
#include "shared/LoadSaveColumn.h"
#include "shared/LoadSavePlugins.h"
#include "shell/ColumnFiles.h"

#include <array>
#include <optional>

namespace {

// Lines of Config.qd5, counted from 0.
constexpr std::array<int, 3> COLUMN_NAME_LINES{2, 68, 90};
constexpr int BACKUP_FOLDER_LINE = 24;
constexpr int LAST_BACKUP_LINE = 31;
constexpr int FIRST_PLUGIN_LINE = 35; // name, option and path of each of the ten plugins

QString withTrailingSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

bool writeColumnsFromConfig(const QString& dataPath, const QStringList& lines, bool noWait, QString& failed)
{
    for (int c = 1; c <= 3; ++c) {
        const QString name = QStringLiteral("Column%1.xml").arg(c);
        if (platform::fileExists(dataPath + name))
            continue;
        TColumn column;
        clearColumn(column);
        for (int b = 0; b < CATEGORIES_PER_COLUMN; ++b)
            column.columnCategories[size_t(b)].categoryName = lines.value(COLUMN_NAME_LINES[size_t(c - 1)] + b);
        if (saveColumn(column, dataPath + name, noWait) != 0) {
            failed = name;
            return false;
        }
    }
    return true;
}

bool writeBackupInfoFromConfig(const QString& dataPath, const QStringList& lines, bool noWait)
{
    const QString path = dataPath + QStringLiteral("Backup.xml");
    if (platform::fileExists(path))
        return true;
    TBackupInfo info = defaultBackupInfo(dataPath);
    // A drive path of the old system names no folder here; the default folder is kept then.
    const QString folder = lines.value(BACKUP_FOLDER_LINE).trimmed();
    // Example: "/a/b" becomes "/a/b/"; a blank line or any other form keeps the default folder.
    if (folder.startsWith(u'/'))
        info.backupPath = withTrailingSlash(folder);
    // Taken as it stands, untrimmed, and only when the line exists; otherwise the default value
    // stays.
    if (LAST_BACKUP_LINE < lines.size())
        info.backupLastPath = lines.at(LAST_BACKUP_LINE);
    return saveBackupInfoFile(info, path, noWait) == 0;
}

bool writePluginsFromConfig(const QString& dataPath, const QStringList& lines, bool noWait)
{
    const QString path = dataPath + QStringLiteral("Plugins.xml");
    if (platform::fileExists(path))
        return true;
    TPluginList list;
    clearPluginList(list);
    for (int k = 0; k < PLUGIN_SLOTS; ++k) {
        const int first = FIRST_PLUGIN_LINE + 3 * k;
        // The first plugin whose third line is missing ends the loop; it and the later slots stay
        // as clearPluginList left them.
        if (first + 2 >= lines.size())
            break;
        TPlugin& plugin = list.pluginList[size_t(k)];
        plugin.pluginName = lines.at(first);
        plugin.pluginOption = lines.at(first + 1);
        plugin.pluginPath = lines.at(first + 2);
    }
    return savePluginList(list, path, noWait) == 0;
}

// The pages a category file's bytes read back as, the way LoadCategory reads them; none when damaged.
std::optional<std::vector<TCategoryPage>> pagesOf(const QByteArray& bytes)
{
    // The end line may stand anywhere in the file, but only the lines after the root line are
    // parsed. An empty vector means the file parsed with no pages, which is not the same as
    // nullopt.
    const QStringList lines = platform::splitLines(platform::fromAnsi(bytes));
    const qsizetype root = lines.indexOf(u'<' + CATEGORY_ROOT_NAME.toString() + u'>');
    if (root < 0 || !lines.contains(CATEGORY_ROOT_END_LINE.toString()))
        return std::nullopt;
    TCategoryContent content;
    if (parseCategoryFile(lines.mid(root + 1), content) != RESULT_LOADSAVEOKAY)
        return std::nullopt;
    return content.pages;
}

// Writes the converted category into its file and reads it back. Only a missing or empty category is
// filled; one that holds this very conversion already was written by an earlier run whose rename failed.
TOldCategoryResult storeConvertedCategory(const QString& dataPath, const QString& fileName, const QByteArray& converted,
    const std::vector<TCategoryPage>& expected, QString& reason)
{
    const QString target = dataPath + fileName;
    // An existing file leads to one of three cases. If it holds exactly the expected non-empty
    // pages, it is taken as converted without writing. If it is unreadable as a category or holds
    // any pages, the category is IN_USE. If it parsed with no pages, it is overwritten.
    if (platform::fileExists(target)) {
        QByteArray present;
        if (!platform::readFileBytes(target, present)) {
            reason = QStringLiteral("the file %1 could not be read").arg(fileName);
            return TOldCategoryResult::FAILED;
        }
        const auto pages = pagesOf(present);
        if (pages && *pages == expected && !expected.empty())
            return TOldCategoryResult::CONVERTED;
        if (!pages || !pages->empty()) {
            reason = QStringLiteral("the category already holds other notes in %1").arg(fileName);
            return TOldCategoryResult::IN_USE;
        }
    }
    if (!platform::replaceFileAtomically(target, converted)) {
        reason = QStringLiteral("the file %1 could not be written").arg(fileName);
        return TOldCategoryResult::FAILED;
    }
    QByteArray readBack;
    // A nullopt from a damaged read-back also differs from expected and fails.
    if (!platform::readFileBytes(target, readBack) || pagesOf(readBack) != expected) {
        reason = QStringLiteral("the file %1 did not read back as written").arg(fileName);
        return TOldCategoryResult::FAILED;
    }
    return TOldCategoryResult::CONVERTED;
}

} // namespace

// Returns with found false when there is no Config.qd5. fault names the first step that failed,
// and files written before it remain. written turns true only after all three steps pass.
TOldConfigConversion convertOldConfig(const QString& dataPath, bool noWait)
{
    TOldConfigConversion conversion;
    conversion.fileName = findFileAnyCase(dataPath, oldConfigFileName());
    conversion.found = !conversion.fileName.isEmpty();
    if (!conversion.found)
        return conversion;
    QStringList lines;
    if (!platform::readAnsiLines(dataPath + conversion.fileName, lines)) {
        conversion.fault = QStringLiteral("The file could not be read.");
        return conversion;
    }
    QString failed;
    if (!writeColumnsFromConfig(dataPath, lines, noWait, failed)) {
        conversion.fault = QStringLiteral("The file %1 could not be written.").arg(failed);
        return conversion;
    }
    if (!writeBackupInfoFromConfig(dataPath, lines, noWait)) {
        conversion.fault = QStringLiteral("The file Backup.xml could not be written.");
        return conversion;
    }
    if (!writePluginsFromConfig(dataPath, lines, noWait)) {
        conversion.fault = QStringLiteral("The file Plugins.xml could not be written.");
        return conversion;
    }
    conversion.written = true;
    return conversion;
}

// Only renames the file. The caller must check that its content is already stored, because a
// success leaves Config.qd5 under a "-deprecated-" name.
bool putAsideOldConfig(const QString& dataPath, TOldConfigConversion& conversion)
{
    if (!putAsideConvertedFile(dataPath, conversion.fileName).isEmpty())
        return true;
    conversion.fault = QStringLiteral("The file was converted but could not be renamed.");
    return false;
}

// True also when there are no outcomes, that is, when no old category file was found.
bool TOldCategoriesConversion::complete() const
{
    for (const TOldCategoryOutcome& outcome : outcomes) {
        if (outcome.result != TOldCategoryResult::CONVERTED)
            return false;
    }
    return true;
}

TOldCategoriesConversion convertOldCategories(const QString& dataPath, const std::function<QString(int)>& categoryName)
{
    TOldCategoriesConversion conversion;
    for (int number = 1; number <= OLD_CATEGORY_COUNT; ++number) {
        TOldCategoryOutcome outcome;
        outcome.number = number;
        outcome.oldName = findFileAnyCase(dataPath, oldCategoryFileName(number));
        // A number with no old file adds no outcome.
        if (outcome.oldName.isEmpty())
            continue;
        const QString fileName = getCategoryFilenameFromIndex1to60(number);
        // The lambda fills the outcome it captures by reference and pushes a copy, so it must be
        // called exactly once per number, followed by continue.
        const auto settle = [&](TOldCategoryResult result, QString reason) {
            // A file that no later start could convert either is set aside, unchanged, so that it does not
            // bring the question back at every start.
            if (result == TOldCategoryResult::DAMAGED || result == TOldCategoryResult::IN_USE) {
                outcome.putAsideAs = putAsideRefusedFile(dataPath, outcome.oldName);
                // A failed rename only extends the reason; the result stays DAMAGED or IN_USE, and
                // putAsideAs stays empty, so the file keeps its name.
                if (outcome.putAsideAs.isEmpty())
                    reason += QStringLiteral(", and it could not be renamed");
            }
            outcome.result = result;
            outcome.reason = reason;
            conversion.outcomes.push_back(outcome);
            if (result == TOldCategoryResult::FAILED)
                conversion.stopped = true;
        };
        if (conversion.stopped) {
            settle(TOldCategoryResult::NOT_REACHED, QStringLiteral("the conversion stopped before it"));
            continue;
        }

        QByteArray bytes;
        if (!platform::readFileBytes(dataPath + outcome.oldName, bytes)) {
            settle(TOldCategoryResult::FAILED, QStringLiteral("the file could not be read"));
            continue;
        }
        TOldCategory old;
        QString fault;
        if (!parseOldCategory(platform::splitLines(platform::fromAnsi(bytes)), old, fault)) {
            settle(TOldCategoryResult::DAMAGED, QStringLiteral("the file is damaged (%1)").arg(fault));
            continue;
        }
        bool complete = true;
        const TCategoryContent content
            = convertOldCategory(old, categoryName ? categoryName(number) : QString(), &complete);
        const QByteArray converted = writeCategoryFile(content);
        // An empty category is expected to read back with no pages, the same form that pagesOf
        // gives for a file holding none.
        const std::vector<TCategoryPage> expected
            = checkIfCategoryContentIsEmpty(content) ? std::vector<TCategoryPage>{} : content.pages;
        // This check runs before the disk is touched: text that is too large for the rich-text
        // engine, or that does not survive writing and reading back, makes the file DAMAGED, and
        // the old file is set aside unchanged.
        if (!complete || pagesOf(converted) != expected) {
            settle(TOldCategoryResult::DAMAGED, QStringLiteral("some of its text cannot be stored in a category file"));
            continue;
        }

        QString reason;
        if (const TOldCategoryResult stored = storeConvertedCategory(dataPath, fileName, converted, expected, reason);
            stored != TOldCategoryResult::CONVERTED) {
            settle(stored, reason);
            continue;
        }
        // The new file already stands when this rename fails. The run stops, and the next start
        // finds the same pages and counts them as CONVERTED without rewriting.
        outcome.putAsideAs = putAsideConvertedFile(dataPath, outcome.oldName);
        if (outcome.putAsideAs.isEmpty()) {
            settle(TOldCategoryResult::FAILED,
                QStringLiteral("it was converted into %1, but could not be renamed").arg(fileName));
            continue;
        }
        settle(TOldCategoryResult::CONVERTED, QString());
    }
    return conversion;
}

QString oldCategoriesReport(const TOldCategoriesConversion& conversion, const QString& dataPath)
{
    QString text = QStringLiteral("The conversion to the new database Corvellum is not complete!\r\n"
                                  "These categories were not converted:");
    bool kept = false;
    for (const TOldCategoryOutcome& outcome : conversion.outcomes) {
        if (outcome.result == TOldCategoryResult::CONVERTED)
            continue;
        text += QStringLiteral("\r\nCategory %1: %2; ").arg(outcome.number).arg(outcome.reason);
        // An empty putAsideAs means a FAILED or NOT_REACHED file, or a refused file whose rename
        // failed; only these trigger the retry note below.
        if (outcome.putAsideAs.isEmpty()) {
            kept = true;
            text += QStringLiteral("its old file keeps the name \"%1\".").arg(outcome.oldName);
        } else {
            // Renamed files are shown with their full path, dataPath joined with the new name.
            text += QStringLiteral("its old file is kept unchanged as \"%1\".").arg(dataPath + outcome.putAsideAs);
        }
    }
    if (kept) {
        text += QStringLiteral("\r\nCorvellum tries again to convert the files that keep their names at its next "
                               "start; a file moved out of the folder is no longer asked about.");
    }
    return text;
}
