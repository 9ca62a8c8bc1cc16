#include "categories/CategoryFileReader.h"

#include "categories/CategoryColors.h"
#include "categories/CategoryFileLines.h"
#include "pages/DesignTables.h"
#include "shared/XMLHelperLibrary.h"

#include <QHash>
#include <QSet>
#include <vector>

namespace {

// A line that a marker refers to is not there (a damaged or cut file).
struct TMissingCategoryLine {};

// The lines of one file with the reader's whole-line search. Markers are found through an index of
// the lines that can be markers, so that reading stays linear in the file's size.
class TCategoryLines {
public:
    explicit TCategoryLines(const QStringList& lines)
        : lines_(lines)
    {
        for (int i = 0; i < lines_.size(); ++i) {
            if (canBeMarker(lines_.at(i)))
                index_[lines_.at(i).toCaseFolded()].positions.push_back(i);
        }
    }

    int size() const { return int(lines_.size()); }

    const QString& at(int i) const
    {
        if (i < 0 || i >= lines_.size())
            throw TMissingCategoryLine{};
        return lines_.at(i);
    }

    // The first line equal to text in any letter case that has not been used; -1 when there is none.
    int find(const QString& text)
    {
        const auto it = index_.find(text.toCaseFolded());
        if (it == index_.end())
            return -1;
        TPositions& found = it.value();
        while (found.next < found.positions.size() && used_.contains(found.positions[found.next]))
            ++found.next;
        return found.next < found.positions.size() ? found.positions[found.next] : -1;
    }

    void use(int i)
    {
        at(i);
        lines_[i] = QStringLiteral("XXX");
        used_.insert(i);
    }

    void useAllBefore(const QString& text, int end)
    {
        for (int i = find(text); i >= 0 && i < end; i = find(text))
            use(i);
    }

    QString string(int i, const QString& fallback) const { return readXmlString(at(i), fallback); }
    bool boolean(int i, bool fallback) const { return readXmlBoolean(at(i), fallback); }
    int32_t relative(int i) const { return readXmlInteger(at(i), 0, 0, 10000); }
    uint32_t color(int i, const QString& fallbackName, uint32_t unreadable) const
    {
        return categoryColorFromText(string(i, fallbackName)).value_or(unreadable);
    }

private:
    struct TPositions {
        std::vector<int> positions; // ascending
        std::size_t next = 0;       // positions before it are used
    };

    // Every marker is blanks and then a tag.
    static bool canBeMarker(const QString& line)
    {
        qsizetype i = 0;
        while (i < line.size() && line.at(i) == u' ')
            ++i;
        return i < line.size() && line.at(i) == u'<';
    }

    QStringList lines_;
    QHash<QString, TPositions> index_;
    QSet<int> used_;
};

void readTitleLine(const TCategoryLines& lines, int start, TCategoryPage& page, int& offset)
{
    page.titleVisible = lines.boolean(start + 3, true);
    offset = 0;
    if (!page.titleVisible)
        return;
    page.titleText = lines.string(start + 4, QString());
    page.titleFontColor = lines.color(start + 5, QStringLiteral("ClBlack"), CATEGORY_COLOR_BLACK);
    page.titleColor = lines.color(start + 6, QStringLiteral("ClWhite"), CATEGORY_COLOR_WHITE);
    offset = 3;
}

void readField(TCategoryLines& lines, int fieldLine, bool freeform, TCategoryField& field)
{
    int offset = 0;
    field.descriptionVisible = lines.boolean(fieldLine + 3, true);
    if (field.descriptionVisible) {
        field.descriptionText = lines.string(fieldLine + 4, QString());
        field.descriptionFontColor = lines.color(fieldLine + 5, QStringLiteral("ClBlack"), CATEGORY_COLOR_BLACK);
        field.descriptionColor = lines.color(fieldLine + 6, QStringLiteral("ClWhite"), CATEGORY_COLOR_WHITE);
        offset = 3;
    }
    field.color = lines.color(fieldLine + offset + 5, QStringLiteral("ClWhite"), CATEGORY_COLOR_WHITE);

    int emptyLine = fieldLine + offset + 9;
    if (freeform) {
        const int position = lines.find(CATEGORY_POSITION_LINE.toString());
        lines.use(position);
        emptyLine = position + 6;
        field.position = {lines.relative(position + 1), lines.relative(position + 2),
            lines.relative(position + 3), lines.relative(position + 4)};
    }

    if (lines.boolean(emptyLine, true))
        return;
    const int contentEnd = lines.find(CATEGORY_CONTENT_END_LINE.toString());
    if (contentEnd < 0)
        return;
    lines.use(contentEnd);
    field.isEmpty = false;
    for (int i = emptyLine + 2; i < contentEnd; ++i)
        field.rtfLines.append(lines.at(i));
}

// Everything of a page block after its name: title line, design and the fields up to pageEnd.
void readPageBody(TCategoryLines& lines, int start, int pageEnd, TCategoryPage& page)
{
    int offset = 0;
    readTitleLine(lines, start, page, offset);
    page.designCode = getPageDesignBYString(lines.string(start + offset + 4, QStringLiteral("DESIGN_UNDEFINED")));
    page.fields.clear();

    int fieldLine = lines.find(categoryFieldLine(1));
    for (int k = 1; fieldLine >= 0 && fieldLine < pageEnd; ++k) {
        if (k > MAX_FIELDS_PER_PAGE) {
            // The page holds more fields than a page can: skip the rest, so that their position and
            // content lines are not taken for the fields of the next pages.
            lines.useAllBefore(CATEGORY_POSITION_LINE.toString(), pageEnd);
            lines.useAllBefore(CATEGORY_CONTENT_END_LINE.toString(), pageEnd);
            break;
        }
        lines.use(fieldLine);
        readField(lines, fieldLine, page.designCode == FREEFORM, page.fields.emplace_back());
        fieldLine = lines.find(categoryFieldLine(k + 1));
    }
}

} // namespace

TInternalLoadSaveState parseCategoryFile(const QStringList& fileLines, TCategoryContent& content)
{
    content.pages.clear();
    try {
        TCategoryLines lines(fileLines);
        if (lines.find(xmlValueLine(0, CATEGORY_EMPTY_TAG.toString(), 1, xmlBoolText(true))) >= 0)
            return RESULT_LOADSAVEOKAY;

        const int endLine = lines.find(CATEGORY_ROOT_END_LINE.toString());
        int start = lines.find(categoryPageLine(1));
        int pagesRead = 0;
        TInternalLoadSaveState result = RESULT_LOADSAVEOKAY;
        bool done = false;
        for (int j = 1; !done; ++j) {
            done = j >= MAX_PAGES;
            content.pages.resize(j);
            const int next = lines.find(categoryPageLine(j + 1));
            int pageEnd = next;
            if (next < 0) {
                pageEnd = endLine;
                done = true;
                // A later page behind a missing id would be dropped by the next save: call the file damaged
                // so that it is kept aside instead of being overwritten.
                for (int later = j + 2; later <= MAX_PAGES && result == RESULT_LOADSAVEOKAY; ++later)
                    if (lines.find(categoryPageLine(later)) >= 0)
                        result = RESULT_ERRORINDEX;
            }
            if (start < 0) {
                result = RESULT_ERRORINDEX;
            } else {
                ++pagesRead;
                TCategoryPage& page = content.pages[j - 1];
                page.tabName = lines.string(start + 2, QStringLiteral("-"));
                readPageBody(lines, start, pageEnd, page);
            }
            start = next;
        }
        if (pagesRead < 1)
            return RESULT_ERRORPARSE;
        content.pages.resize(pagesRead);
        return result;
    } catch (...) {
        return RESULT_ERRORINDEX;
    }
}

bool parseCategoryPageBlock(const QStringList& blockLines, int start, TCategoryPage& page)
{
    if (start < 0)
        return false;
    try {
        TCategoryLines lines(blockLines);
        readPageBody(lines, start, lines.size() - 1, page);
        return true;
    } catch (...) {
        return false;
    }
}
