/*
 * Loads and saves one column of category buttons as 20 Category blocks under CorvellumColumn.
 * columnFileLines writes each block as four lines, and loadColumn reads the name and colour of
 * each back by computed line position. Saving goes through replace-by-rename, and columnFileBytes
 * gives the same bytes without writing a file.
 */
#include "shared/LoadSaveColumn.h"

#include "shared/FileOperations.h"
#include "shared/SettingsLines.h"
#include "shared/XMLHelperLibrary.h"

namespace {

// waitBeforeRetry cuts both waits to 1000 ms.
constexpr int LOAD_WAIT_MS = 10000;
constexpr int SAVE_RETRY_WAIT_MS = 10000;

constexpr std::array COLOR_WORDS{std::pair{CATEGORYNORMAL, "NORMAL"}, std::pair{CATEGORYRED, "RED"},
    std::pair{CATEGORYGREEN, "GREEN"}, std::pair{CATEGORYBLUE, "BLUE"}, std::pair{CATEGORYYELLOW, "YELLOW"},
    std::pair{CATEGORYORANGE, "ORANGE"}, std::pair{CATEGORYGRAY, "GRAY"}, std::pair{CATEGORYPURPLE, "PURPLE"},
    std::pair{CATEGORYAQUA, "AQUA"}};

QStringList columnFileLines(const TColumn& column)
{
    QStringList lines = xmlFileHead(QStringLiteral("Column"), QStringLiteral("CorvellumColumn"));
    for (int n = 1; n <= CATEGORIES_PER_COLUMN; ++n) {
        const TCategory& category = column.columnCategories[n - 1];
        // Each category takes four lines, opening tag, name, colour and closing tag, with ids
        // counting from 1.
        lines << QStringLiteral("    <Category id = \"%1\" >").arg(n)
              << xmlValueLine(8, QStringLiteral("CategoryName"), 2, category.categoryName)
              << xmlValueLine(8, QStringLiteral("CategoryColor"), 1,
                     wordFromEnum(category.categoryColor, COLOR_WORDS, "NORMAL"))
              << QStringLiteral("    </Category>");
    }
    lines << QStringLiteral("</CorvellumColumn>");
    return lines;
}

} // namespace

void clearColumn(TColumn& column)
{
    column = TColumn{};
}

TColumn defaultColumn(int columnNumber)
{
    TColumn column;
    auto& first = column.columnCategories;
    // Any other number gives 20 empty NORMAL entries; unnamed slots in columns 1 to 3 are empty
    // too.
    switch (columnNumber) {
    case 1:
        first[0] = {QStringLiteral("Tutorial"), CATEGORYRED};
        first[1] = {QStringLiteral("Examples"), CATEGORYNORMAL};
        first[2] = {QStringLiteral("Manual"), CATEGORYNORMAL};
        break;
    case 2: first[0] = {QStringLiteral("Column two"), CATEGORYGREEN}; break;
    case 3: first[0] = {QStringLiteral("Column three"), CATEGORYYELLOW}; break;
    default: break;
    }
    return column;
}

TColumn loadColumn(const QString& fileName, std::optional<platform::FileTime>* readTime)
{
    TColumn column;
    const TXmlLoadResult loaded = loadXmlLines(fileName, QStringLiteral("CorvellumColumn"), LOAD_WAIT_MS);
    // Set before the state check, so the caller gets the file time, or an empty one, on failure as
    // well.
    if (readTime)
        *readTime = loaded.fileTime;
    column.columnInternalLoadSaveState = loaded.xmlLoadState;
    if (loaded.xmlLoadState != RESULT_LOADSAVEOKAY)
        return column;
    // Values are taken by line position alone; a file that ends early leaves the later entries empty.
    const QStringList& lines = loaded.xmlLines;
    const bool complete = readEntries(CATEGORIES_PER_COLUMN, [&](int n) {
        TCategory& category = column.columnCategories[n - 1];
        category.categoryName = readXmlString(lineAt(lines, 4 * n - 3), QString::number(n));
        const QString word = readXmlString(lineAt(lines, 4 * n - 2), QStringLiteral("NORMAL"));
        category.categoryColor = enumFromWord(word, COLOR_WORDS, CATEGORYNORMAL);
    });
    // Categories already read are kept, only the state becomes RESULT_ERRORPARSE.
    if (!complete)
        column.columnInternalLoadSaveState = RESULT_ERRORPARSE;
    return column;
}

uint8_t saveColumn(const TColumn& column, const QString& fileName, bool noWait)
{
    return writeXmlLinesReplaceByRename(fileName, columnFileLines(column), SAVE_RETRY_WAIT_MS, noWait) ? 0 : 1;
}

QByteArray columnFileBytes(const TColumn& column)
{
    // Builds the same lines as saveColumn, so the bytes match what it writes.
    return encodeXmlLines(columnFileLines(column));
}
