#include "categories/CategoryFileReader.h"

#include "categories/CategoryColors.h"
#include "categories/CategoryFileLines.h"
#include "pages/DesignTables.h"
#include "shared/XMLHelperLibrary.h"

#include <QSet>

namespace {

// A line that a marker refers to is not there (a damaged or cut file).
struct TMissingCategoryLine { };

// The lines of one file with the reader's whole-line search. Markers are found through an index of
// the lines that can be markers, so that reading stays linear in the file's size.
class TCategoryLines {
public:
    explicit TCategoryLines(const QStringList& lines)
        : lines_(lines)
    {
    }

    int size() const { return int(lines_.size()); }

    const QString& at(int i) const
    {
        if (i < 0 || i >= lines_.size())
            throw TMissingCategoryLine{};
        return lines_.at(i);
    }

    // The first line equal to text in any letter case that has not been used; -1 when there is none.
    // A reader looks up only a few lines, so a walk costs less than an index of every line.
    int find(const QString& text) const
    {
        for (int i = 0; i < lines_.size(); ++i) {
            const QString& line = lines_.at(i);
            if (line.size() == text.size() && line.compare(text, Qt::CaseInsensitive) == 0 && !used_.contains(i))
                return i;
        }
        return -1;
    }

    void use(int i)
    {
        at(i);
        lines_[i] = QStringLiteral("XXX");
        used_.insert(i);
    }

    QString string(int i, const QString& fallback) const { return readXmlString(at(i), fallback); }
    int32_t relative(int i) const { return readXmlInteger(at(i), 0, 0, 10000); }
    uint32_t color(int i, const QString& fallbackName, uint32_t unreadable) const
    {
        return categoryColorFromText(string(i, fallbackName)).value_or(unreadable);
    }

    // Every marker is blanks and then a tag; content lines never are (the writer escapes a leading '<').
    static bool canBeMarker(const QString& line)
    {
        qsizetype i = 0;
        while (i < line.size() && line.at(i) == u' ')
            ++i;
        return i < line.size() && line.at(i) == u'<';
    }

private:
    QStringList lines_;
    QSet<int> used_;
};

// The file is written in a fixed layout; a line out of its place means that a value could land in the
// wrong field or be dropped, so the whole file counts as damaged instead.
void expectLine(const TCategoryLines& lines, int i, QStringView text)
{
    if (lines.at(i).trimmed().compare(text, Qt::CaseInsensitive) != 0)
        throw TMissingCategoryLine{};
}

// A value line that carries text or decides the layout must have its own tag and a closed value.
const QString& tagged(const TCategoryLines& lines, int i, QStringView tag)
{
    const QString& line = lines.at(i);
    if (readXmlTagName(line).compare(tag, Qt::CaseInsensitive) != 0)
        throw TMissingCategoryLine{};
    const qsizetype value = line.indexOf(QLatin1StringView("= \""));
    if (line.indexOf(QLatin1StringView("\" <"), value + 3) < 0)
        throw TMissingCategoryLine{};
    return line;
}

QString taggedString(const TCategoryLines& lines, int i, QStringView tag)
{
    return readXmlString(tagged(lines, i, tag), QString());
}

// "TRUE" or "FALSE" exactly: any other value would silently skip lines or content.
bool taggedFlag(const TCategoryLines& lines, int i, QStringView tag)
{
    const QString value = taggedString(lines, i, tag);
    if (value == xmlBoolText(true))
        return true;
    if (value == xmlBoolText(false))
        return false;
    throw TMissingCategoryLine{};
}

void readTitleLine(const TCategoryLines& lines, int start, TCategoryPage& page, int& offset)
{
    page.titleVisible = taggedFlag(lines, start + 3, u"PageDescriptionLineVisible");
    offset = 0;
    if (!page.titleVisible)
        return;
    page.titleText = taggedString(lines, start + 4, u"PageDescriptionLineText");
    page.titleFontColor = lines.color(start + 5, QStringLiteral("ClBlack"), CATEGORY_COLOR_BLACK);
    page.titleColor = lines.color(start + 6, QStringLiteral("ClWhite"), CATEGORY_COLOR_WHITE);
    offset = 3;
}

// Reads the field whose line is fieldLine; returns the index of its "</Field>" line.
int readField(TCategoryLines& lines, int fieldLine, bool freeform, TCategoryField& field)
{
    lines.use(fieldLine);
    expectLine(lines, fieldLine + 1, u"<FieldConfiguration>");
    int offset = 0;
    field.descriptionVisible = taggedFlag(lines, fieldLine + 3, u"FieldDecriptionLineVisible");
    if (field.descriptionVisible) {
        field.descriptionText = taggedString(lines, fieldLine + 4, u"FieldDecriptionLine");
        field.descriptionFontColor = lines.color(fieldLine + 5, QStringLiteral("ClBlack"), CATEGORY_COLOR_BLACK);
        field.descriptionColor = lines.color(fieldLine + 6, QStringLiteral("ClWhite"), CATEGORY_COLOR_WHITE);
        offset = 3;
    }
    field.color = lines.color(fieldLine + offset + 5, QStringLiteral("ClWhite"), CATEGORY_COLOR_WHITE);
    expectLine(lines, fieldLine + offset + 8, u"</FieldConfiguration>");

    int emptyLine = fieldLine + offset + 9;
    if (freeform) {
        const int position = emptyLine;
        expectLine(lines, position, CATEGORY_POSITION_LINE.trimmed());
        expectLine(lines, position + 5, u"</FieldPositon>");
        lines.use(position);
        emptyLine = position + 6;
        field.position = {lines.relative(position + 1), lines.relative(position + 2), lines.relative(position + 3),
            lines.relative(position + 4)};
    }

    field.isEmpty = taggedFlag(lines, emptyLine, u"FieldIsEmpty");
    int last = emptyLine;
    if (!field.isEmpty) {
        // The content runs to its own end line; a marker before it means the end line is damaged.
        expectLine(lines, emptyLine + 1, u"<FieldContent>");
        const QString contentEnd = CATEGORY_CONTENT_END_LINE.trimmed().toString();
        int i = emptyLine + 2;
        for (; !TCategoryLines::canBeMarker(lines.at(i)); ++i)
            field.rtfLines.append(lines.at(i));
        expectLine(lines, i, contentEnd);
        lines.use(i);
        last = i;
    }
    expectLine(lines, last + 1, u"</Field>");
    return last + 1;
}

// Everything of a page block after its name: title line, design and the fields, which follow one
// another without a gap. Returns the index of the page's "</Page>" line.
int readPageBody(TCategoryLines& lines, int start, TCategoryPage& page)
{
    int offset = 0;
    readTitleLine(lines, start, page, offset);
    const QString design = taggedString(lines, start + offset + 4, u"PageDesign");
    page.designCode = getPageDesignBYString(design);
    expectLine(lines, start + offset + 6, u"</PageConfiguration>");
    page.fields.clear();

    int next = start + offset + 7;
    for (int k = 1; lines.at(next).trimmed().compare(u"</Page>", Qt::CaseInsensitive) != 0; ++k) {
        // More fields than a page or its design can hold would be dropped by the next save.
        if (k > MAX_FIELDS_PER_PAGE || k > getFieldNumberByPageDesign(page.designCode))
            throw TMissingCategoryLine{};
        if (lines.at(next).compare(categoryFieldLine(k), Qt::CaseInsensitive) != 0)
            throw TMissingCategoryLine{};
        next = readField(lines, next, page.designCode == FREEFORM, page.fields.emplace_back()) + 1;
    }
    return next;
}

} // namespace

TInternalLoadSaveState parseCategoryFile(const QStringList& fileLines, TCategoryContent& content)
{
    content.pages.clear();
    try {
        TCategoryLines lines(fileLines);
        const int endLine = lines.find(CATEGORY_ROOT_END_LINE.toString());
        int start = lines.find(categoryPageLine(1));
        if (lines.find(xmlValueLine(0, CATEGORY_EMPTY_TAG.toString(), 1, xmlBoolText(true))) >= 0)
            return start < 0 ? RESULT_LOADSAVEOKAY : RESULT_ERRORINDEX; // pages in an "empty" file
        if (start < 0 || endLine < start)
            return RESULT_ERRORINDEX;

        // Pages follow one another; whatever is left behind the last one must be the closing lines,
        // else a page would be dropped by the next save.
        int pageEnd = -1;
        for (int j = 1; start >= 0; ++j) {
            if (j > MAX_PAGES)
                return RESULT_ERRORINDEX;
            lines.use(start);
            TCategoryPage& page = content.pages.emplace_back();
            page.tabName = taggedString(lines, start + 2, u"PageName");
            expectLine(lines, start + 1, u"<PageConfiguration>");
            pageEnd = readPageBody(lines, start, page);
            const int next = pageEnd + 1 < lines.size() ? pageEnd + 1 : -1;
            start = next >= 0 && lines.at(next).compare(categoryPageLine(j + 1), Qt::CaseInsensitive) == 0 ? next : -1;
        }
        for (int i = pageEnd + 1; i < endLine; ++i) {
            const QString rest = lines.at(i).trimmed();
            if (!rest.isEmpty() && rest.compare(u"</CategoryContent>", Qt::CaseInsensitive) != 0)
                return RESULT_ERRORINDEX;
        }
        return RESULT_LOADSAVEOKAY;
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
        readPageBody(lines, start, page);
        return true;
    } catch (...) {
        return false;
    }
}
