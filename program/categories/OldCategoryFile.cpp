#include "categories/OldCategoryFile.h"

#include "categories/CategoryFileWriter.h"
#include "shared/DesignGeometry.h"
#include "pages/DesignTables.h"
#include "platform/AnsiText.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

const QString END_OF_DESCRIPTION = QStringLiteral("@@@END OF DESC@@@");
const QString END_OF_FILE = QStringLiteral("@@@END OF FILE@@@");

// Lines of the title and description lines: page title, then the description of each old field
// (-1 where the old layout has none).
struct TOldPageLines {
    int title;
    std::array<int, 5> descriptions;
};
constexpr std::array<TOldPageLines, OLD_PAGE_COUNT> OLD_PAGE_LINES{{
    {0, {1, 2, 3, 4, 5}},
    {6, {-1, -1, -1, -1, -1}},
    {7, {8, 9, 10, 11, 12}},
    {13, {14, 15, 16, 17, 18}},
    {19, {20, 21, 22, 23, 24}},
    {25, {-1, 26, 27, -1, -1}},
}};
constexpr int TAB_CAPTION_LINE = 28;
constexpr int MARKER_LINE = 34;
constexpr int CATEGORY_DESIGN_LINE = 37;
constexpr int TAB_ORDER_LINE = 38;
// Category design 2 has the old layout's pages.
constexpr uint8_t OLD_LAYOUT_CATEGORY_DESIGN = 2;

int findLine(const QStringList& lines, const QString& text, int from)
{
    for (int i = std::max(from, 0); i < lines.size(); ++i) {
        if (lines.at(i) == text)
            return i;
    }
    return -1;
}

// The lines of one section: from start to the line before end.
struct TLineRange {
    int start = 0;
    int end = 0;
};

// Lines that begin a document of their own: the first of each section, and where a lost mark line joined
// sections, the first of each of the joined ones.
bool beginsDocument(const QString& line)
{
    return line.startsWith(QStringLiteral("{\\rtf"));
}

// Where each section lies, its mark lines searched in order from first. A lost mark line joins the sections
// up to the next mark that is there: when the joined lines hold one document per section, each section
// gets its own; otherwise the first of them takes all the lines and the others stay empty, so no text is
// lost either way. Without any later mark the lines run to the end of the file.
std::array<TLineRange, OLD_SECTION_COUNT> sectionRanges(const QStringList& lines, int first)
{
    std::array<int, OLD_SECTION_COUNT> ends{};
    for (int s = 0, from = first; s < OLD_SECTION_COUNT; ++s) {
        const QString mark = s + 1 < OLD_SECTION_COUNT ? QStringLiteral("____%1").arg(s + 1) : END_OF_FILE;
        ends[size_t(s)] = findLine(lines, mark, from);
        if (ends[size_t(s)] >= 0)
            from = ends[size_t(s)] + 1;
    }
    std::array<TLineRange, OLD_SECTION_COUNT> ranges{};
    int start = first;
    for (int s = 0; s < OLD_SECTION_COUNT;) {
        int last = s; // the last section of this run of joined ones
        while (last + 1 < OLD_SECTION_COUNT && ends[size_t(last)] < 0)
            ++last;
        const int end = ends[size_t(last)] >= 0 ? ends[size_t(last)] : int(lines.size());
        std::vector<int> documents;
        for (int i = start; i < end; ++i) {
            if (beginsDocument(lines.at(i)))
                documents.push_back(i);
        }
        const int joined = last - s + 1;
        if (joined > 1 && int(documents.size()) == joined && documents.front() == start) {
            for (int j = 0; j < joined; ++j)
                ranges[size_t(s + j)] = {documents[size_t(j)], j + 1 < joined ? documents[size_t(j + 1)] : end};
        } else {
            ranges[size_t(s)] = {start, end};
            for (int j = s + 1; j <= last; ++j)
                ranges[size_t(j)] = {end, end};
        }
        start = end + 1;
        s = last + 1;
    }
    return ranges;
}

// The tab order of lines 38 to 43: a value from -1 to 5 is taken, any other number keeps the tab's own
// page, and a line that is no number ends the list (the later tabs keep their own pages). The result is
// used only when it shows each page exactly once; otherwise the tabs keep the plain order.
std::array<int, OLD_PAGE_COUNT> tabOrder(const QStringList& lines)
{
    constexpr std::array<int, OLD_PAGE_COUNT> plain{0, 1, 2, 3, 4, 5};
    std::array<int, OLD_PAGE_COUNT> order = plain;
    for (int tab = 0; tab < OLD_PAGE_COUNT && TAB_ORDER_LINE + tab < lines.size(); ++tab) {
        bool ok = false;
        const int page = lines.at(TAB_ORDER_LINE + tab).trimmed().toInt(&ok);
        if (!ok)
            break;
        if (page >= -1 && page < OLD_PAGE_COUNT)
            order[size_t(tab)] = page;
    }
    std::array<bool, OLD_PAGE_COUNT> seen{};
    for (int page : order) {
        if (page < 0 || seen[size_t(page)])
            return plain;
        seen[size_t(page)] = true;
    }
    return order;
}

uint8_t categoryDesignOf(const QString& line)
{
    const QString value = line.trimmed();
    if (value == u"1")
        return 1;
    if (value == u"2")
        return 3;
    // "0" is the old layout; an unknown value keeps it too, so no field is hidden by a guess.
    return OLD_LAYOUT_CATEGORY_DESIGN;
}

struct TConvertedField {
    bool isEmpty = true;
    bool cut = false; // beyond what the rich-text engine reads
    QStringList rtfLines;
};

// Where the document that starts at from ends: after the line that closes its outermost group, or where
// the next line begins a document; for plain text only the latter.
qsizetype documentEnd(const QByteArray& section, qsizetype from)
{
    const qsizetype next = section.indexOf("\r\n{\\rtf", from);
    const qsizetype limit = next < 0 ? section.size() : next + 2;
    qsizetype i = from;
    while (i < limit && (section[i] == ' ' || section[i] == '\r' || section[i] == '\n' || section[i] == '\t'))
        ++i;
    if (i == limit || section[i] != '{')
        return limit;
    for (int depth = 0; i < limit; ++i) {
        if (section[i] == '\\')
            ++i; // an escaped brace or backslash is text
        else if (section[i] == '{')
            ++depth;
        else if (section[i] == '}' && --depth == 0)
            break;
    }
    const qsizetype lineEnd = section.indexOf("\r\n", i);
    return lineEnd < 0 || lineEnd + 2 > limit ? limit : lineEnd + 2;
}

// The documents of a section, one after the other: what the rich-text reader would leave unread after the
// first one closes is read as a document of its own.
QList<QByteArray> documentsOf(const QByteArray& section)
{
    QList<QByteArray> documents;
    for (qsizetype from = 0; from < section.size();) {
        const qsizetype end = documentEnd(section, from);
        const QByteArray part = section.sliced(from, end - from);
        if (!trimBlanksAndControls(platform::fromAnsi(part)).isEmpty())
            documents.append(part);
        from = end;
    }
    if (documents.isEmpty())
        documents.append(section);
    return documents;
}

TConvertedField convertSection(const QByteArray& section)
{
    TConvertedField field;
    if (section.isEmpty())
        return field;
    QTextDocument document;
    const QList<QByteArray> documents = documentsOf(section);
    if (documents.size() == 1) {
        field.cut = platform::rtf::loadRtf(document, section) == platform::rtf::RTF_READ_TRUNCATED;
    } else {
        // A section that took in the sections of lost mark lines: each of their documents in turn.
        QTextCursor cursor(&document);
        for (const QByteArray& part : documents) {
            if (!cursor.block().text().isEmpty()) // each document on a paragraph of its own
                cursor.insertBlock();
            field.cut |= platform::rtf::insertRtf(cursor, part) == platform::rtf::RTF_READ_TRUNCATED;
        }
    }
    const bool hasObject = document.toRawText().contains(QChar::ObjectReplacementCharacter);
    field.isEmpty = trimBlanksAndControls(document.toPlainText()).isEmpty() && !hasObject;
    if (!field.isEmpty)
        field.rtfLines = categoryRtfLines(platform::rtf::writeRtf(document));
    return field;
}

bool descriptionShown(const TPageDesignLayout& layout, int field)
{
    for (const TFieldPlacement& p : layout.fields) {
        if (p.field == field)
            return p.fieldVisible && p.descriptionVisible;
    }
    return false;
}

TPageDesignLayout layoutOf(uint8_t code)
{
    TLayoutGrid grid; // only which lines show matters here, not where
    grid.gridStepX = grid.gridStepY = 10.0;
    return fixedPageDesignLayout(grid, code);
}

// Whether the design stores every field and description line of the page that holds something.
bool designKeeps(uint8_t code, const TOldCategory::Page& page, const std::array<TConvertedField, 5>& fields, int count)
{
    const int shown = getFieldNumberByPageDesign(code);
    const TPageDesignLayout layout = layoutOf(code);
    for (int k = 1; k <= count; ++k) {
        const bool hasDescription = !trimBlanksAndControls(page.descriptions[size_t(k - 1)]).isEmpty();
        if ((hasDescription || !fields[size_t(k - 1)].isEmpty) && k > shown)
            return false;
        if (hasDescription && !descriptionShown(layout, k))
            return false;
    }
    return true;
}

uint8_t chooseDesign(uint8_t preferred, int oldPage, const TOldCategory::Page& page,
    const std::array<TConvertedField, 5>& fields)
{
    const int count = OLD_FIELDS_PER_PAGE[size_t(oldPage)];
    const uint8_t oldLayout = getCategoryDesignPages(OLD_LAYOUT_CATEGORY_DESIGN)[size_t(oldPage)];
    for (const uint8_t code : {preferred, oldLayout}) {
        if (designKeeps(code, page, fields, count))
            return code;
    }
    for (uint8_t code = ONE_FIELD; code <= LAST_PAGE_DESIGN; ++code) {
        if (designKeeps(code, page, fields, count))
            return code;
    }
    return oldLayout;
}

} // namespace

bool parseOldCategory(const QStringList& source, TOldCategory& old, QString& fault)
{
    old = TOldCategory{};
    if (source.size() <= CATEGORY_DESIGN_LINE) {
        fault = QStringLiteral("the file is too short");
        return false;
    }
    const int endOfDescription = findLine(source, END_OF_DESCRIPTION, TAB_ORDER_LINE);
    if (endOfDescription < 0) {
        fault = QStringLiteral("the line \"%1\" is missing").arg(END_OF_DESCRIPTION);
        return false;
    }
    const std::array<TLineRange, OLD_SECTION_COUNT> ranges = sectionRanges(source, endOfDescription + 1);

    QStringList lines = source;
    // Files written before the marker line existed need a blank before lines that begin with two
    // backslashes.
    if (!lines.at(MARKER_LINE).contains(QStringLiteral("CV"))) {
        for (int i = 0; i < std::min(int(lines.size()), ranges.back().end + 1); ++i) {
            if (lines.at(i).startsWith(QStringLiteral("\\\\")))
                lines[i].prepend(u' ');
        }
    }

    for (int p = 0; p < OLD_PAGE_COUNT; ++p) {
        TOldCategory::Page& page = old.pages[size_t(p)];
        const TOldPageLines& at = OLD_PAGE_LINES[size_t(p)];
        page.title = lines.at(at.title);
        for (size_t k = 0; k < at.descriptions.size(); ++k) {
            if (at.descriptions[k] >= 0)
                page.descriptions[k] = lines.at(at.descriptions[k]);
        }
        old.tabCaptions[size_t(p)] = lines.at(TAB_CAPTION_LINE + p);
    }
    old.categoryDesign = categoryDesignOf(lines.at(CATEGORY_DESIGN_LINE));
    if (endOfDescription != TAB_ORDER_LINE)
        old.tabToPage = tabOrder(lines);

    int s = 0;
    for (int p = 0; p < OLD_PAGE_COUNT; ++p) {
        for (int k = 0; k < OLD_FIELDS_PER_PAGE[size_t(p)]; ++k, ++s) {
            QByteArray& section = old.pages[size_t(p)].sections[size_t(k)];
            for (int i = ranges[size_t(s)].start; i < ranges[size_t(s)].end; ++i) {
                section += platform::toAnsi(lines.at(i));
                section += "\r\n";
            }
        }
    }
    return true;
}

TCategoryContent convertOldCategory(const TOldCategory& old, const QString& name, bool* complete)
{
    if (complete)
        *complete = true;
    TCategoryContent content;
    content.name = name;
    const std::span<const uint8_t> designs = getCategoryDesignPages(old.categoryDesign);
    for (int tab = 0; tab < OLD_PAGE_COUNT; ++tab) {
        const int p = old.tabToPage[size_t(tab)];
        const TOldCategory::Page& source = old.pages[size_t(p)];
        std::array<TConvertedField, 5> fields;
        for (int k = 0; k < OLD_FIELDS_PER_PAGE[size_t(p)]; ++k) {
            fields[size_t(k)] = convertSection(source.sections[size_t(k)]);
            if (fields[size_t(k)].cut && complete)
                *complete = false;
        }

        TCategoryPage& page = content.pages.emplace_back();
        page.tabName = old.tabCaptions[size_t(tab)];
        page.titleText = source.title;
        page.designCode = chooseDesign(designs[size_t(p)], p, source, fields);
        const TPageDesignLayout layout = layoutOf(page.designCode);
        for (int k = 1; k <= getFieldNumberByPageDesign(page.designCode); ++k) {
            TCategoryField& field = page.fields.emplace_back();
            field.descriptionVisible = descriptionShown(layout, k);
            const bool inOldLayout = k <= OLD_FIELDS_PER_PAGE[size_t(p)];
            if (field.descriptionVisible && inOldLayout)
                field.descriptionText = source.descriptions[size_t(k - 1)];
            if (inOldLayout) {
                field.isEmpty = fields[size_t(k - 1)].isEmpty;
                field.rtfLines = fields[size_t(k - 1)].rtfLines;
            }
        }
    }
    return content;
}

QString plainTextOfRtf(const QByteArray& rtf)
{
    QTextDocument document;
    platform::rtf::loadRtf(document, rtf);
    return document.toPlainText();
}
