/*
 * Turns the plain description of a category into the bytes of its category file, one CR LF line at
 * a time. writeCategoryFile writes the header and category information, then one page block per
 * page through writePageToStream, which writes one field block per visible field through
 * appendFieldBlock. Every value line goes through appendValue, which pads it so that its "=" lines
 * up in a column fixed per block. categoryRtfLines prepares the RTF lines that a field block
 * stores. A category that holds nothing is written as the short empty file instead.
 */
#include "categories/CategoryFileWriter.h"

#include "categories/CategoryColors.h"
#include "categories/CategoryFileLines.h"
#include "library/CongruencySRC.h"
#include "pages/DesignTables.h"
#include "platform/AnsiText.h"
#include "shared/XMLHelperLibrary.h"

#include <algorithm>

namespace {

// Each line is converted to the ANSI code page before its CR LF is added, so the stream holds the
// file's bytes and not UTF-16.
void appendLine(QByteArray& stream, const QString& line)
{
    stream += platform::toAnsi(line);
    stream += "\r\n";
}

// A value line whose "=" stands in the given column (counted from 1).
void appendValue(QByteArray& stream, int indent, const QString& tag, int equalsColumn, const QString& value)
{
    // The padding puts the "=" in equalsColumn. For example, with indent 20, "FieldFieldType" (14
    // characters) and column 58, pad = 58 - 1 - 20 - 14 - 2 = 21. A tag too long for its column
    // still gets one blank.
    const int pad = equalsColumn - 1 - indent - int(tag.size()) - 2;
    appendLine(stream, xmlValueLine(indent, tag, std::max(pad, 1), value));
}

// Longer texts would read back empty; the first 252 characters read back whole.
QString windowed(const QString& text)
{
    return text.left(MAX_CATEGORY_VALUE_LENGTH);
}

// Writes the declaration, the format comment, the root start line and the empty flag: four lines,
// shared by the full file and the empty file.
void appendHeader(QByteArray& stream, bool isEmpty)
{
    appendLine(stream, QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    appendLine(stream, QStringLiteral("<!-- Corvellum Category 1.0 - Do not change! -->"));
    appendLine(stream, u'<' + CATEGORY_ROOT_NAME.toString() + u'>');
    appendValue(stream, 0, CATEGORY_EMPTY_TAG.toString(), 28, xmlBoolText(isEmpty));
}

// fieldId is the field's number in the file, not its index on the page. The description colours
// are written only with a visible description, the position block only on freeform pages, and the
// content only for a field that is not empty.
void appendFieldBlock(QByteArray& stream, const TCategoryField& field, int fieldId, bool freeform)
{
    constexpr int column = 58;
    appendLine(stream, categoryFieldLine(fieldId));
    appendLine(stream, QStringLiteral("                <FieldConfiguration>"));
    appendValue(stream, 20, QStringLiteral("FieldFieldType"), column, QStringLiteral("RICHEDIT"));
    appendValue(stream, 20, QStringLiteral("FieldDecriptionLineVisible"), column,
        xmlBoolText(field.descriptionVisible));
    if (field.descriptionVisible) {
        appendValue(stream, 20, QStringLiteral("FieldDecriptionLine"), column, windowed(field.descriptionText));
        appendValue(stream, 20, QStringLiteral("FieldDecriptionLineFontColor"), column,
            categoryColorToText(field.descriptionFontColor));
        appendValue(stream, 20, QStringLiteral("FieldDecriptionLineBackgroundColor"), column,
            categoryColorToText(field.descriptionColor));
    }
    appendValue(stream, 20, QStringLiteral("FieldFontColor"), column, QStringLiteral("ClBlack"));
    appendValue(stream, 20, QStringLiteral("FieldBackgroundColor"), column, categoryColorToText(field.color));
    appendValue(stream, 20, QStringLiteral("FieldImportance"), column, QStringLiteral("AVERAGE"));
    appendValue(stream, 20, QStringLiteral("FieldWordWrap"), column, QStringLiteral("AUTOMATIC"));
    appendLine(stream, QStringLiteral("                </FieldConfiguration>"));
    if (freeform) {
        appendLine(stream, CATEGORY_POSITION_LINE.toString());
        appendValue(stream, 20, QStringLiteral("Left"), 30, QString::number(field.position.left));
        appendValue(stream, 20, QStringLiteral("Top"), 30, QString::number(field.position.top));
        appendValue(stream, 20, QStringLiteral("Width"), 30, QString::number(field.position.width));
        appendValue(stream, 20, QStringLiteral("Height"), 30, QString::number(field.position.height));
        appendLine(stream, QStringLiteral("                </FieldPositon>"));
    }
    // With indent 16 and a 12-character tag, column 32 gives pad = 32 - 1 - 16 - 12 - 2 = 1, the
    // minimum.
    appendValue(stream, 16, QStringLiteral("FieldIsEmpty"), 32, xmlBoolText(field.isEmpty));
    if (!field.isEmpty) {
        appendLine(stream, QStringLiteral("                <FieldContent>"));
        for (const QString& line : field.rtfLines)
            appendLine(stream, line);
        // The content end line closes the RTF lines; the reader stops at it.
        appendLine(stream, CATEGORY_CONTENT_END_LINE.toString());
    }
    appendLine(stream, QStringLiteral("            </Field>"));
}

// Blanks and a tag alone on a line: the shape of every marker the reader searches for.
bool couldBeMarker(const QString& line)
{
    qsizetype i = 0;
    while (i < line.size() && line.at(i) == u' ')
        ++i;
    return i < line.size() && line.at(i) == u'<';
}

} // namespace

// The RTF arrives as ANSI bytes and is split into lines without line ends.
QStringList categoryRtfLines(const QByteArray& rtf)
{
    QStringList lines = platform::splitLines(platform::fromAnsi(rtf));
    for (QString& line : lines) {
        if (couldBeMarker(line))
            line.replace(line.indexOf(u'<'), 1, QStringLiteral("\\'3c"));
    }
    return lines;
}

void writePageToStream(const TCategoryPage& page, int tabPosition, QByteArray& stream)
{
    constexpr int column = 57;
    appendLine(stream, categoryPageLine(tabPosition));
    appendLine(stream, QStringLiteral("            <PageConfiguration>"));
    appendValue(stream, 16, QStringLiteral("PageName"), column, windowed(page.tabName));
    if (page.titleVisible) {
        appendValue(stream, 16, QStringLiteral("PageDescriptionLineVisible"), column, xmlBoolText(true));
        appendValue(stream, 16, QStringLiteral("PageDescriptionLineText"), column, windowed(page.titleText));
        appendValue(stream, 16, QStringLiteral("PageDescriptionLineFontColor"), column,
            categoryColorToText(page.titleFontColor));
        appendValue(stream, 16, QStringLiteral("PageDescriptionLineBackgroundColor"), column,
            categoryColorToText(page.titleColor));
    } else {
        // Deeper indentation: the hidden line keeps its "=" in the column of the visible one.
        appendValue(stream, 27, QStringLiteral("PageDescriptionLineVisible"), column, xmlBoolText(false));
    }
    appendValue(stream, 16, QStringLiteral("PageDesign"), column, getPageDesignString(page.designCode));
    appendValue(stream, 16, QStringLiteral("PageFloating"), column, xmlBoolText(false));
    appendLine(stream, QStringLiteral("            </PageConfiguration>"));

    const bool freeform = page.designCode == FREEFORM;
    // Fields beyond the design's field count are dropped. Numbering counts only visible fields, so
    // visible fields 1 and 3 are written as fields 1 and 2.
    const auto limit = std::min<std::size_t>(page.fields.size(), getFieldNumberByPageDesign(page.designCode));
    int fieldId = 0;
    for (std::size_t k = 0; k < limit; ++k) {
        if (page.fields[k].visible)
            appendFieldBlock(stream, page.fields[k], ++fieldId, freeform);
    }
    appendLine(stream, QStringLiteral("        </Page>"));
}

QByteArray writeCategoryFile(const TCategoryContent& content)
{
    // An empty category is written as the five-line empty file, with its empty flag set to true.
    if (checkIfCategoryContentIsEmpty(content))
        return emptyCategoryFile();

    QByteArray stream;
    appendHeader(stream, false);
    appendLine(stream, QString());
    appendLine(stream, QStringLiteral("    <CategoryConfiguration>"));
    appendLine(stream, QStringLiteral("        <CategoryInformation>"));
    appendValue(stream, 12, QStringLiteral("categoryName"), 42, content.name);
    appendValue(stream, 12, QStringLiteral("categoryVersion"), 42, QString::fromLatin1(CV_VERSION_TEXT));
    appendValue(stream, 12, QStringLiteral("categoryImportance"), 42, QStringLiteral("AVERAGE"));
    appendValue(stream, 12, QStringLiteral("categoryPasswordProtection"), 42, xmlBoolText(false));
    appendLine(stream, QStringLiteral("        </CategoryInformation>"));
    appendLine(stream, QStringLiteral("    </CategoryConfiguration>"));
    appendLine(stream, QString());
    appendLine(stream, QStringLiteral("    <CategoryContent>"));
    // Pages beyond MAX_PAGES are not written. Tab positions count from 1 in the order of
    // content.pages.
    const auto pages = std::min<std::size_t>(content.pages.size(), MAX_PAGES);
    for (std::size_t i = 0; i < pages; ++i) {
        writePageToStream(content.pages[i], int(i) + 1, stream);
        // In the file a page block ends with a lone CR.
        stream.chop(1);
    }
    appendLine(stream, QStringLiteral("    </CategoryContent>"));
    appendLine(stream, QString());
    appendLine(stream, CATEGORY_ROOT_END_LINE.toString());
    return stream;
}

QByteArray emptyCategoryFile()
{
    QByteArray stream;
    // Four header lines plus the root end line make the five lines.
    appendHeader(stream, true);
    appendLine(stream, CATEGORY_ROOT_END_LINE.toString());
    return stream;
}

QByteArray newEmptyCategoryFile()
{
    QByteArray stream = emptyCategoryFile();
    // Six lines of a single blank follow the empty file, giving eleven lines in all.
    for (int i = 0; i < 6; ++i)
        appendLine(stream, QStringLiteral(" "));
    return stream;
}
