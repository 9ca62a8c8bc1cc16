/*
 * Tests how category file lines become preview blocks. Category content is built with the support
 * helpers and written by the category writer. It is then decoded from ANSI, split into lines and
 * passed to InhaltGenerieren, with events that collect messages and count progress steps. render
 * flattens the resulting blocks into strings so whole previews can be compared. Further tests
 * cover categoryPreview, which finds a category file by its number in a data folder, and
 * isBareFileName.
 */
#include "PrintTestSupport.h"
#include "library/PrintPreviewContent.h"
#include "platform/AnsiText.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Design codes handed to page(); the names give the field layout each code stands for in these
// tests, and FREEFORM pages carry a position block per field.
constexpr uint8_t ONE_FIELD = 2, TWO_FIELDS = 3, THREE_FIELDS = 5, FREEFORM = 1;

// The preview as plain lines: headings marked with their size and separator, fields by their RTF text.
QStringList render(const std::vector<TPreviewBlock>& blocks)
{
    // Plain lines are kept as they are. For any other block, the text between "\fs20 " and the
    // next backslash is cut out of its RTF: textField's "\f0\fs20 first text\par" becomes "RTF
    // first text", and RTF without "\fs20 " gives "RTF " alone.
    QStringList lines;
    for (const TPreviewBlock& b : blocks) {
        if (b.kind == TPreviewBlock::LINE)
            lines << b.text;
        else if (b.kind == TPreviewBlock::HEADING)
            lines << QStringLiteral("[+%1 sep%2] %3").arg(b.sizeIncrease).arg(int(b.separator)).arg(b.text);
        else
            lines << QStringLiteral("RTF ")
                    + QString::fromLatin1(b.rtf).section(QStringLiteral("\\fs20 "), 1).section(u'\\', 0, 0);
    }
    return lines;
}

// One Build can be called several times, and its messages and steps add up over the calls, so a
// check after two builds covers both.
struct Build {
    QStringList messages;
    int steps = 0;
    // The defaults, number 5 and name "Name", are what kCategoryHeading expects.
    QStringList operator()(const QStringList& lines, int number = 5, const QString& name = "Name")
    {
        TPreviewEvents events;
        events.showMessage = [this](const QString& text) { messages << text; };
        events.advanceProgress = [this] { ++steps; };
        return render(InhaltGenerieren(lines, number, name, events));
    }
};

QStringList fileLines(const TCategoryContent& content)
{
    // Round-trips through the ANSI encoding so the preview reads the same bytes a saved file would
    // hold.
    return platform::splitLines(platform::fromAnsi(writeCategoryFile(content)));
}

// Every preview of category 5 named "Name" starts with these three lines: a blank, the heading
// enlarged by 3 with separator 1, and a blank.
const QStringList kCategoryHeading{" ", "[+3 sep1] Name     [Category 5]", " "};

} // namespace

TEST(PrintPreviewContent, EmptyCategoryShowsItsHeadingAlone)
{
    Build build;
    // Both empty-file forms must give the bare heading; the second call reuses the same Build, so
    // the message check below covers both.
    EXPECT_EQ(build(platform::splitLines(platform::fromAnsi(emptyCategoryFile()))), kCategoryHeading);
    EXPECT_EQ(build(platform::splitLines(platform::fromAnsi(newEmptyCategoryFile()))), kCategoryHeading);
    EXPECT_TRUE(build.messages.isEmpty());
}

// Headings: the page title when shown and not blank, else the tab name; fields by their description, the
// first field without description gets none, later ones an empty heading; fields with neither text nor
// description show nothing.
TEST(PrintPreviewContent, PagesAndFieldsInOrderWithTheirHeadings)
{
    TCategoryContent content;
    content.name = "Name";
    content.pages.push_back(
        page("Tab one", "Title one", TWO_FIELDS, {textField("", "first text"), textField("", "second text")}));
    // A title of only spaces counts as blank, so page 2 is headed by its tab name. The third field
    // has neither text nor description and adds no line at all.
    content.pages.push_back(page("Tab two", "  ", THREE_FIELDS,
        {textField("Monday", "third text"), textField("Only a description", ""), textField("", "")}));
    // Title hidden here, so page 3 is headed by its tab name, not "hidden title".
    content.pages.push_back(
        page("Tab three", "hidden title", ONE_FIELD, {textField("Desc", "fourth text", false)}, false));
    Build build;
    const QStringList expected = kCategoryHeading
        + QStringList{" ", "[+3 sep2] Page 1 Title one", " ", "RTF first text", " ", " ", "[+1 sep3] ", " ",
            "RTF second text", " ", " ", " ", "[+3 sep2] Page 2 Tab two", " ", " ", "[+1 sep3] Monday", " ",
            "RTF third text", " ", " ", "[+1 sep3] Only a description", " ", " ", " ", "[+3 sep2] Page 3 Tab three",
            " ", "RTF fourth text", " ", " "};
    EXPECT_EQ(build(fileLines(content)), expected);
    EXPECT_TRUE(build.messages.isEmpty());
    // A lower bound only: progress must move while the pages are read, not reach an exact count.
    EXPECT_GT(build.steps, 5);
}

TEST(PrintPreviewContent, FreeformFieldsReadTheirEmptinessBehindThePositionBlock)
{
    TCategoryContent content;
    TCategoryPage p = page("Free", "", FREEFORM, {textField("A", "free text"), textField("B", "")});
    // Freeform fields store a position before their emptiness flag; these values only need to
    // differ between the two fields.
    p.fields[0].position = {100, 200, 3000, 4000};
    p.fields[1].position = {100, 5000, 3000, 4000};
    content.pages.push_back(p);
    Build build;
    const QStringList expected = kCategoryHeading
        + QStringList{" ", "[+3 sep2] Page 1 Free", " ", " ", "[+1 sep3] A", " ", "RTF free text", " ", " ",
            "[+1 sep3] B", " ", " "};
    EXPECT_EQ(build(fileLines(content)), expected);
}

// A damaged file is reported and read as far as it goes.
TEST(PrintPreviewContent, DamagedFilesAreReportedAndReadOn)
{
    TCategoryContent content;
    content.pages.push_back(page("One", "", ONE_FIELD, {textField("", "one")}));
    content.pages.push_back(page("Two", "", ONE_FIELD, {textField("", "two")}));
    content.pages.push_back(page("Three", "", ONE_FIELD, {textField("", "three")}));
    // Each case below edits a copy of these writer lines, so the strings it looks for must match
    // the writer's output exactly, indentation included.
    const QStringList lines = fileLines(content);

    // Without the end line the last page has no end: its heading stays, its fields are not read.
    QStringList noEnd = lines;
    noEnd.removeAll("</CorvellumCategory>");
    Build withoutEnd;
    const QStringList shown = withoutEnd(noEnd);
    EXPECT_EQ(withoutEnd.messages, QStringList{"Error! End Of File not Found!"});
    EXPECT_TRUE(shown.contains("RTF two"));
    EXPECT_TRUE(shown.contains("[+3 sep2] Page 3 Three"));
    EXPECT_FALSE(shown.contains("RTF three"));

    // Page 2's line moved behind page 3's: the preview ends after page 2.
    QStringList swapped = lines;
    // indexOf gives -1 if the writer's page line looks different, so these literals are tied to
    // the writer's format.
    const int two = swapped.indexOf("        <Page id = \"2\" >");
    const int three = swapped.indexOf("        <Page id = \"3\" >");
    swapped.swapItemsAt(two, three);
    Build outOfOrder;
    const QStringList cut = outOfOrder(swapped);
    // The page number in a heading follows the reading order, not the id in the file: page 3's
    // content now shows as "Page 2".
    EXPECT_TRUE(cut.contains("[+3 sep2] Page 2 Three"));
    // Joined with a separator so a single contains check covers every line at once.
    EXPECT_FALSE(cut.join("|").contains("Page 3"));

    // No first page line: reported, and the pages that follow are still read.
    QStringList noFirst = lines;
    noFirst.removeAll("        <Page id = \"1\" >");
    Build missingPage;
    const QStringList rest = missingPage(noFirst);
    // Exactly one message: the missing page line is reported once and reading goes on.
    EXPECT_EQ(missingPage.messages, QStringList{"Load Error: Index for Page not found!"});
    EXPECT_TRUE(rest.contains("[+3 sep2] Page 2 Two"));
    EXPECT_TRUE(rest.contains("[+3 sep2] Page 3 Three"));
}

TEST(PrintPreviewContent, UnreadableCategoryGivesNothing)
{
    QTemporaryDir dir;
    const QString data = dir.path() + "/";
    TCategoryContent content;
    content.pages.push_back(page("One", "", ONE_FIELD, {textField("", "one")}));
    // Files 01-01 and 03-20 are the first and last category numbers, 1 and 60.
    ASSERT_TRUE(writeBytes(data + "01-01-Category.cvw", writeCategoryFile(content)));
    ASSERT_TRUE(writeBytes(data + "03-20-Category.cvw", writeCategoryFile(content)));
    TPreviewEvents events;
    QStringList messages;
    events.showMessage = [&](const QString& text) { messages << text; };
    // 0 and 61 are out of range and 2 has no file; each must give an empty preview.
    for (int number : {0, 61, 2})
        EXPECT_TRUE(categoryPreview(data, number, "Name", events).empty()) << number;
    EXPECT_FALSE(categoryPreview(data, 1, "Name", events).empty());
    EXPECT_FALSE(categoryPreview(data, 60, "Name", events).empty());
    // Neither missing files nor out-of-range numbers show a message.
    EXPECT_TRUE(messages.isEmpty());
}

TEST(PrintPreviewContent, FieldFileMustBeABareName)
{
    // Dots inside or at the start of a name are allowed, as long as the name is not "." or "..".
    for (const char* name : {"OutText_{A-B}.tmp", "x", "..x"})
        EXPECT_TRUE(isBareFileName(QString::fromUtf8(name))) << name;
    // Empty names, the two dot names and any forward or back slash are refused.
    for (const char* name : {"", ".", "..", "../x", "sub/x", "/etc/passwd", "a\\b"})
        EXPECT_FALSE(isBareFileName(QString::fromUtf8(name))) << name;
}
