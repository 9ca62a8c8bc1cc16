/*
 * Decides, before a category is loaded, whether its file can hold the search text, and carries the
 * small rules of the search step by step. The file scan goes from the whole lines to the parsed
 * pages and then to each field's rebuilt RTF bytes, which a given finder tests. The walk over the
 * categories, the progress percentage, the line-edit match and the tab lookup are plain functions
 * with no shared state.
 */
#include "categories/SearchMatcher.h"

#include "categories/CategoryContent.h"
#include "categories/CategoryFileLines.h"
#include "categories/CategoryFileReader.h"
#include "platform/AnsiText.h"
#include "platform/rtf/RtfReader.h"
#include "shared/XMLHelperLibrary.h"

#include <QFileInfo>
#include <cmath>

namespace {

// Compares whole lines without regard to letter case; the size test skips the compare for lines of
// another length. Returns the first index, or -1 when no line matches.
int wholeLineIndex(const QStringList& lines, const QString& text)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).size() == text.size() && lines.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A shown description line is tested first. The field's lines are then joined back into one ANSI
// byte stream, each ended by CR LF, for the finder. An empty field, or no finder at all, counts as
// no hit.
bool fieldHolds(const TCategoryField& field, const QString& text, const TFieldContentFinder& find)
{
    if (field.descriptionVisible && containsIgnoringCase(field.descriptionText, text))
        return true;
    if (field.isEmpty || !find)
        return false;
    QByteArray stream;
    for (const QString& line : field.rtfLines) {
        appendLineToStream(stream, platform::toAnsi(line));
        appendLineToStream(stream, QByteArrayLiteral("\r\n"));
    }
    return find(stream, text);
}

// Tested in order, cheapest first: the tab name, the shown title, then each field; the first hit
// ends the scan.
bool pageHolds(const TCategoryPage& page, const QString& text, const TFieldContentFinder& find)
{
    if (containsIgnoringCase(page.tabName, text))
        return true;
    if (page.titleVisible && containsIgnoringCase(page.titleText, text))
        return true;
    for (const TCategoryField& field : page.fields)
        if (fieldHolds(field, text, find))
            return true;
    return false;
}

} // namespace

bool fieldContentHolds(const QByteArray& rtf, const QString& text)
{
    return platform::rtf::findInParagraphs(platform::rtf::rtfParagraphs(rtf), text) >= 0;
}

bool containsIgnoringCase(const QString& value, const QString& text)
{
    return value.toUpper().contains(text.toUpper());
}

bool scanCategoryLinesForSearchWord(const QStringList& lines, const QString& text, const TFieldContentFinder& find)
{
    try {
        // A file marked empty can never hold the text, whatever else it contains.
        if (wholeLineIndex(lines, xmlValueLine(0, CATEGORY_EMPTY_TAG.toString(), 1, xmlBoolText(true))) >= 0)
            return false;
        // Only the line after this exactly indented tag is read as an XML value and tested.
        const int information = wholeLineIndex(lines, QStringLiteral("        <CategoryInformation>"));
        if (information >= 0 && information + 1 < lines.size()
            && containsIgnoringCase(readXmlString(lines.at(information + 1), QString()), text))
            return true;
        // Without its end line the file is incomplete, so it counts as a possible hit and loading
        // it decides.
        if (wholeLineIndex(lines, CATEGORY_ROOT_END_LINE.toString()) < 0)
            return true;

        TCategoryContent content;
        // A file the reader cannot take whole (page 1 missing, damaged blocks) may still hold the text:
        // loading it decides and reports its errors.
        if (parseCategoryFile(lines, content) != RESULT_LOADSAVEOKAY)
            return true;
        for (const TCategoryPage& page : content.pages)
            if (pageHolds(page, text, find))
                return true;
        return false;
    } catch (...) {
        // Any exception thrown while scanning also counts as a possible hit, so a damaged file is
        // never skipped silently.
        return true;
    }
}

bool checkCategoryFileForSearchWord(const QString& path, const QString& text, const TFieldContentFinder& find)
{
    QStringList lines;
    // A missing or unreadable file returns true, as a damaged one does.
    if (!QFileInfo::exists(path) || !platform::readAnsiLines(path, lines))
        return true;
    return scanCategoryLinesForSearchWord(lines, text, find);
}

int findInEditLine(const QString& line, const QString& text, int start)
{
    if (start <= 0)
        return line.toUpper().indexOf(text.toUpper());
    // Only up to 255 characters are searched, and the offset is added back. Example: start 10 with
    // a match 3 characters into the slice gives 13.
    const int found = line.mid(start, 255).toUpper().indexOf(text.toUpper());
    return found < 0 ? -1 : found + start;
}

bool advanceSearchPosition(TSearchPosition& position)
{
    // Categories 1 to 20 of a column. Example: column 3, category 20 becomes column 1, category 1,
    // with one more switch counted.
    if (position.category < 20) {
        ++position.category;
        return false;
    }
    position.category = 1;
    // After three switches the category still wraps to 1 but the column stays and false is
    // returned.
    if (position.columnSwitches >= 3)
        return false;
    position.column = position.column % 3 + 1;
    ++position.columnSwitches;
    return true;
}

int nextSearchProgress(int percent, int& stepCounter)
{
    if (percent >= 90)
        return 100;
    ++stepCounter;
    // Example: a counter of 9 becomes 10, giving lround(16.0), that is 16 percent.
    return int(std::lround(stepCounter * 1.6));
}

int notebookToTab(const TTabToPage& map, int pageIndex)
{
    // Walking down from the top returns the highest matching tab; 0 when no tab maps to the page.
    for (int t = MAX_PAGES - 1; t >= 0; --t)
        if (map[size_t(t)] == pageIndex)
            return t;
    return 0;
}

void appendLineToStream(QByteArray& stream, const QByteArray& text)
{
    if (!text.isEmpty())
        stream.append(text);
}
