/*
 * Builds and reads the two clipboard texts, one for a whole category and one for a single page.
 * The builders put a fixed header of value lines in front of the file lines and end every line
 * with CR LF through joinLines. The readers find the start tag with a whole-line, case-insensitive
 * search (indexOfLine) and take the values on the fixed lines after it, falling back to "xxx" and
 * NORMAL. categoryFileFromClipboard drops the header by count, while pageBlockStart finds a page
 * block by its configuration line.
 */
#include "categories/CategoryClipboardText.h"

#include "platform/AnsiText.h"
#include "shared/FileOperations.h"
#include "shared/XMLHelperLibrary.h"
#include "shell/CategoryBar.h"

#include <algorithm>

namespace {

const QString kCategoryStart = QStringLiteral("<CorvellumCategoryCopyToClipboard>");
const QString kPageStart = QStringLiteral("<CorvellumPageCopyToClipboard>");
const QString kPageConfiguration = QStringLiteral("            <PageConfiguration>");
const QString kMissingName = QStringLiteral("xxx");

// A value line whose "=" stands in the given column (counted from 1).
QString valueLine(int indent, const QString& tag, int equalsColumn, const QString& value)
{
    // Places "=" in the given column. For example, indent 4, "categoryName" (12 letters) and
    // column 21 give 21-1-4-12-2 = 2 blanks. The clamp keeps at least one blank when a tag is too
    // long for the column.
    const int pad = equalsColumn - 1 - indent - int(tag.size()) - 2;
    return xmlValueLine(indent, tag, std::max(pad, 1), value);
}

QString joinLines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines) {
        text += line;
        // The last line gets CR LF too.
        text += QLatin1StringView("\r\n");
    }
    return text;
}

int indexOfLine(const QStringList& lines, const QString& wanted)
{
    for (int i = 0; i < lines.size(); ++i) {
        // Leading blanks count, so an indented start tag does not match. The first equal line
        // wins.
        if (lines[i].compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString valueAt(const QStringList& lines, int index, const QString& fallback)
{
    // An index past the end gives the fallback, so a text cut off right after its start tag still
    // reads.
    return index >= 0 && index < lines.size() ? readXmlString(lines[index], fallback) : fallback;
}

} // namespace

QString categoryClipboardText(const QString& name, const QString& colorWord, const QStringList& fileLines)
{
    // These six lines are exactly what categoryFileFromClipboard drops by count
    // (CATEGORY_CLIPBOARD_HEADER_LINES).
    QStringList lines{
        QStringLiteral("<!-- Corvellum Category in Clipboard! -->"),
        kCategoryStart,
        valueLine(4, QStringLiteral("categoryName"), 21, name),
        valueLine(4, QStringLiteral("CategoryColor"), 21, colorWord),
        QStringLiteral("</CorvellumCategoryCopyToClipboard>"),
        QStringLiteral(" "),
    };
    lines += fileLines;
    return joinLines(lines);
}

QString pageClipboardText(const QString& pageName, const QByteArray& pageBlock)
{
    QStringList lines{
        QStringLiteral("<!-- Corvellum Page in Clipboard! -->"),
        kPageStart,
        valueLine(4, QStringLiteral("pageName"), 17, pageName),
        // Peers look for exactly this closing line.
        QStringLiteral("</CorvellumCategoryPageToClipboard>"),
        QStringLiteral(" "),
    };
    // The 8-bit block is decoded and split into lines, so joinLines ends each of its lines with CR
    // LF whatever line ends it had.
    lines += platform::splitLines(platform::fromAnsi(pageBlock));
    return joinLines(lines);
}

bool textHoldsCategory(const QString& text)
{
    return indexOfLine(platform::splitLines(text), kCategoryStart) >= 0;
}

bool textHoldsPage(const QString& text)
{
    return indexOfLine(platform::splitLines(text), kPageStart) >= 0;
}

TCategoryColor categoryColorFromWord(const QString& word)
{
    // The colours are walked in order and compared case-sensitively with their words, so "red"
    // matches nothing and gives NORMAL.
    for (int color = CATEGORYNORMAL; color <= CATEGORYAQUA; ++color) {
        if (categoryColorWord(color) == word)
            return TCategoryColor(color);
    }
    return CATEGORYNORMAL;
}

TCategoryClipboardHeader readCategoryClipboardHeader(const QStringList& lines)
{
    const int h = indexOfLine(lines, kCategoryStart);
    if (h < 0)
        return {kMissingName, CATEGORYNORMAL};
    // The name comes from the line right after the start tag and the colour from the one after
    // that.
    return {valueAt(lines, h + 1, kMissingName),
        categoryColorFromWord(valueAt(lines, h + 2, QStringLiteral("NORMAL")))};
}

QString readPageClipboardName(const QStringList& lines)
{
    const int h = indexOfLine(lines, kPageStart);
    return h < 0 ? kMissingName : valueAt(lines, h + 1, kMissingName);
}

QByteArray categoryFileFromClipboard(const QStringList& lines)
{
    // The header is removed by position, not by finding the start tag; a text of six lines or
    // fewer leaves an empty list.
    return encodeXmlLines(lines.mid(CATEGORY_CLIPBOARD_HEADER_LINES));
}

int pageBlockStart(const QStringList& lines)
{
    const int configuration = indexOfLine(lines, kPageConfiguration);
    // A configuration line at index 0 has no page line before it, so the answer is -1. A
    // configuration line at index 6 gives 5.
    return configuration >= 1 ? configuration - 1 : -1;
}
