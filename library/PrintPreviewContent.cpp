/*
 * Turns the lines of a category file into a flat list of preview blocks: headings for the
 * category, each page and each field, blank lines, and the raw 8-bit rich text of each filled
 * field. Pages and fields are found by searching for their opening tags, and their values are read
 * at fixed line offsets from them. Each consumed tag line is overwritten so that later searches
 * find the next unused one. Progress and errors go out through the TPreviewEvents callbacks.
 */
#include "library/PrintPreviewContent.h"

#include "platform/AnsiText.h"
#include "shared/XMLHelperLibrary.h"

namespace {

constexpr int kMaxPages = 50;
const QString kBlank = QStringLiteral(" ");
const QString kEmptyLine = QStringLiteral("<CorvellumCategoryIsEmpty> = \"TRUE\" </CorvellumCategoryIsEmpty>");
const QString kEndLine = QStringLiteral("</CorvellumCategory>");
const QString kPositionLine = QStringLiteral("                <FieldPositon>");
const QString kContentEndLine = QStringLiteral("                </FieldContent>");
// Field numbers restart on every page, so without overwriting the taken tag the search for field 1
// on page 2 would find page 1's again.
const QString kTaken = QStringLiteral("XXX");

QString pageLine(int page)
{
    return QStringLiteral("        <Page id = \"%1\" >").arg(page);
}
QString fieldLine(int field)
{
    return QStringLiteral("            <Field id = \"%1\" >").arg(field);
}

void line(std::vector<TPreviewBlock>& out, const QString& text)
{
    out.push_back({TPreviewBlock::LINE, text});
}

void heading(std::vector<TPreviewBlock>& out, const QString& text, int sizeIncrease, TPreviewSeparator separator)
{
    out.push_back({TPreviewBlock::HEADING, text, sizeIncrease, separator});
}

// The reader takes values by line position; a position outside the file reads as a line without value.
QString lineAt(const QStringList& lines, int index)
{
    return index >= 0 && index < lines.size() ? lines[index] : QString();
}

} // namespace

QString previewCategoryFileName(int categoryNumber)
{
    if (categoryNumber < 1 || categoryNumber > 60)
        return QString();
    // There are twenty categories per column: 45 gives column 44/20+1 = 3 and button 45-40 = 5, so
    // "03-05-Category.cvw".
    const int column = (categoryNumber - 1) / 20 + 1;
    const int button = categoryNumber - 20 * (column - 1);
    return QStringLiteral("0%1-%2-Category.cvw").arg(column).arg(button, 2, 10, QLatin1Char('0'));
}

void PrintCategoryHeader(std::vector<TPreviewBlock>& out, int categoryNumber, const QString& categoryName)
{
    line(out, kBlank);
    heading(out, categoryName + QStringLiteral("     [Category %1]").arg(categoryNumber), 3, SEPARATOR_CATEGORY);
    line(out, kBlank);
}

void PrintPageHeader(std::vector<TPreviewBlock>& out, int pageNumber, const QString& pageName, const QString& title)
{
    const QString name = title.trimmed().isEmpty() ? pageName : title;
    line(out, kBlank);
    heading(out, QStringLiteral("Page %1 ").arg(pageNumber) + name, 3, SEPARATOR_PAGE);
    line(out, kBlank);
}

void PrintFieldHeader(std::vector<TPreviewBlock>& out, const QString& description, int fieldNumber)
{
    // The first field adds nothing when it has no description, and a blank line before it when it
    // has one; later fields never get that leading blank.
    if (fieldNumber == 1) {
        if (description.isEmpty())
            return;
        line(out, kBlank);
    }
    heading(out, description, 1, SEPARATOR_FIELD);
    line(out, kBlank);
}

std::vector<TPreviewBlock> InhaltGenerieren(QStringList lines, int categoryNumber, const QString& categoryName,
    const TPreviewEvents& events)
{
    auto step = [&events] {
        if (events.advanceProgress)
            events.advanceProgress();
    };
    std::vector<TPreviewBlock> out;
    PrintCategoryHeader(out, categoryNumber, categoryName);
    step();
    if (lines.contains(kEmptyLine))
        return out;
    step();

    // A missing end tag is reported, but the build goes on. endLine stays -1, so the last page
    // then gets pageEnd -1 and shows no fields.
    const int endLine = lines.indexOf(kEndLine);
    if (endLine < 0)
        events.showMessage(QStringLiteral("Error! End Of File not Found!"));

    int start = lines.indexOf(pageLine(1));
    for (int page = 1; page <= kMaxPages; ++page) {
        step();
        const int next = lines.indexOf(pageLine(page + 1));
        // A next page line at or before this one ends the preview with this page.
        const bool last = next <= start;
        const int pageEnd = last ? endLine : next;
        // A missing page tag is reported and the page is skipped; the loop still moves on to a
        // later page tag if there is one.
        if (start < 0) {
            events.showMessage(QStringLiteral("Load Error: Index for Page not found!"));
        } else {
            // The page name lies two lines below the tag and a flag three below. When that flag
            // reads true, or has no value, a title at +4 shifts the later values three lines down.
            const QString pageName = readXmlString(lineAt(lines, start + 2), QStringLiteral(" - "));
            QString title;
            int off = 0;
            if (readXmlBoolean(lineAt(lines, start + 3), true)) {
                title = readXmlString(lineAt(lines, start + 4), QString());
                off = 3;
            }
            PrintPageHeader(out, page, pageName, title);
            // The design value, at start+7 when there is a title, decides whether field positions
            // are searched for rather than counted.
            const bool freeform
                = readXmlString(lineAt(lines, start + off + 4), QStringLiteral("DESIGN_UNDEFINED")) == u"FREEFORM";

            for (int field = 1;; ++field) {
                const int f = lines.indexOf(fieldLine(field));
                if (f < 0 || f >= pageEnd)
                    break;
                lines[f] = kTaken;
                QString description;
                int descriptionOff = 0;
                if (readXmlBoolean(lineAt(lines, f + 3), true)) {
                    description = readXmlString(lineAt(lines, f + 4), QString());
                    descriptionOff = 3;
                }
                // Without freeform layout, a field's empty flag lies nine lines after its tag, or
                // twelve with a description: a tag at 100 gives 109 or 112.
                int emptyLine = f + descriptionOff + 9;
                if (freeform) {
                    // A freeform field takes the next unused position line and marks it; its empty
                    // flag lies six lines below. With none found the index is -1, which reads as
                    // no value and so falls back to empty.
                    const int position = lines.indexOf(kPositionLine);
                    if (position >= 0)
                        lines[position] = kTaken;
                    emptyLine = position < 0 ? -1 : position + 6;
                }
                if (readXmlBoolean(lineAt(lines, emptyLine), true)) {
                    if (!description.trimmed().isEmpty()) {
                        PrintFieldHeader(out, description, field);
                        line(out, kBlank);
                    }
                } else {
                    step();
                    // Content runs from two lines below the empty flag up to the next unused
                    // content-end line. Each line becomes 8-bit text ending in CRLF. Without an
                    // end line the field is left out.
                    const int contentEnd = lines.indexOf(kContentEndLine);
                    if (contentEnd >= 0) {
                        lines[contentEnd] = kTaken;
                        step();
                        QByteArray rtf;
                        for (int i = emptyLine + 2; i < contentEnd; ++i)
                            rtf += platform::toAnsi(lines[i]) + "\r\n";
                        PrintFieldHeader(out, description, field);
                        out.push_back({TPreviewBlock::RTF, QString(), 0, SEPARATOR_NONE, rtf});
                        line(out, kBlank);
                        line(out, kBlank);
                    }
                }
                step();
            }
        }
        if (last)
            break;
        start = next;
    }
    return out;
}

std::vector<TPreviewBlock> categoryPreview(const QString& databasePath, int categoryNumber, const QString& categoryName,
    const TPreviewEvents& events)
{
    const QString name = previewCategoryFileName(categoryNumber);
    QStringList lines;
    if (name.isEmpty() || !platform::readAnsiLines(databasePath + name, lines))
        return {};
    return InhaltGenerieren(lines, categoryNumber, categoryName, events);
}

bool isBareFileName(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\')
        && !name.contains(QChar(0));
}
