/*
 * Tests the search helpers that decide whether a category may hold a search text, and checks them
 * against a loaded rich edit. The line scan runs over a category file built in memory, written
 * with writeCategoryFile and split back into lines, so it reads the same text a saved file holds.
 * The field matcher fieldContentHolds is compared with a QTextDocument's blocks and with the rich
 * edit's own find. Further tests cover the bounded in-line find, the walk over the other category
 * slots with its progress values, and the tab-to-page lookup.
 */
#include "categories/CategoryFileWriter.h"
#include "categories/SearchMatcher.h"
#include "platform/AnsiText.h"
#include "platform/RichEdit.h"
#include "platform/rtf/RtfReader.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace {

// Builds a field with the given description. A non-empty text goes through a rich edit, so
// rtfLines holds the RTF a stored field has, decoded from ANSI and split into lines, and isEmpty
// is cleared. An empty text leaves the field as default-constructed apart from its description.
TCategoryField fieldWith(const QString& description, const QString& text)
{
    TCategoryField field;
    field.descriptionText = description;
    if (!text.isEmpty()) {
        platform::RichEdit rich;
        rich.setPlainText(text);
        field.rtfLines = platform::splitLines(platform::fromAnsi(rich.streamOut()));
        field.isEmpty = false;
    }
    return field;
}

// Two pages: the first shows its title and its field's description. The second hides both, so
// "hiddentitle" and "quietdescription" must never be hits, while that field's content "plain
// words" still is.
TCategoryContent sampleCategory()
{
    TCategoryContent content;
    content.name = QStringLiteral("Household");
    TCategoryPage& shopping = content.pages.emplace_back();
    shopping.tabName = QStringLiteral("Shopping");
    shopping.titleText = QStringLiteral("Weekly list");
    shopping.designCode = 1;
    shopping.fields.push_back(fieldWith(QStringLiteral("Groceries"), QStringLiteral("apples and pears")));
    TCategoryPage& hidden = content.pages.emplace_back();
    hidden.tabName = QStringLiteral("Second");
    hidden.titleVisible = false;
    hidden.titleText = QStringLiteral("hiddentitle");
    hidden.designCode = 1;
    TCategoryField quiet = fieldWith(QStringLiteral("quietdescription"), QStringLiteral("plain words"));
    quiet.descriptionVisible = false;
    hidden.fields.push_back(quiet);
    return content;
}

QStringList linesOf(const QByteArray& file)
{
    return platform::splitLines(platform::fromAnsi(file));
}

// Gives the reference answer. It streams the RTF into a rich edit and finds from position 0, and
// any non-negative position counts as found. It is passed where the scan takes a field matcher, so
// the scan can be checked against the field's own find.
bool richFind(const QByteArray& rtf, const QString& text)
{
    platform::RichEdit rich;
    rich.streamIn(rtf);
    return rich.findText(text, 0) >= 0;
}

} // namespace

// Each case runs the whole scan with fieldContentHolds as the field matcher. "SHOP" and "PEARS"
// show that case is ignored in names and in content alike.
TEST(SearchMatcher, ScanFindsEveryShownPartOfACategoryAndNothingHidden)
{
    const QStringList lines = linesOf(writeCategoryFile(sampleCategory()));
    const struct {
        const char* text;
        bool hit;
    } cases[] = {
        {"household", true},    // category name
        {"SHOP", true},         // page name
        {"weekly", true},       // shown title
        {"grocer", true},       // shown description
        {"apples", true},       // first character of a field's content
        {"PEARS", true},        // content, any case
        {"plain", true},        // content of a field with a hidden description
        {"hiddentitle", false}, // title line not shown
        {"quietdescription", false},
        {"zebra", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scanCategoryLinesForSearchWord(lines, QString::fromUtf8(c.text), fieldContentHolds), c.hit) << c.text;
}

TEST(SearchMatcher, DamagedOrMissingFilesArePossibleHitsButEmptyOnesAreNot)
{
    // Neither empty category file gives a hit, even for the single blank that an empty search box
    // becomes.
    EXPECT_FALSE(scanCategoryLinesForSearchWord(linesOf(emptyCategoryFile()), QStringLiteral(" "), richFind));
    EXPECT_FALSE(scanCategoryLinesForSearchWord(linesOf(newEmptyCategoryFile()), QStringLiteral(" "), richFind));

    QStringList noEnd = linesOf(writeCategoryFile(sampleCategory()));
    // Without its closing tag the file can't be read as a whole, so the scan reports a possible
    // hit even for a word it lacks; the category is then loaded and searched instead.
    noEnd.removeAll(QStringLiteral("</CorvellumCategory>"));
    EXPECT_TRUE(scanCategoryLinesForSearchWord(noEnd, QStringLiteral("zebra"), richFind));

    QStringList noFirstPage = linesOf(writeCategoryFile(sampleCategory()));
    // Dropping the first page's opening tag damages the file in the same way and also yields a
    // possible hit.
    noFirstPage.removeAll(QStringLiteral("        <Page id = \"1\" >"));
    EXPECT_TRUE(scanCategoryLinesForSearchWord(noFirstPage, QStringLiteral("zebra"), richFind));

    QTemporaryDir dir;
    // A file that doesn't exist counts as a possible hit. The intact file written next is read and
    // gives a real answer either way.
    EXPECT_TRUE(checkCategoryFileForSearchWord(dir.filePath("missing.cvw"), QStringLiteral("zebra"), richFind));
    QFile file(dir.filePath("whole.cvw"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(writeCategoryFile(sampleCategory()));
    file.close();
    EXPECT_TRUE(checkCategoryFileForSearchWord(file.fileName(), QStringLiteral("pears"), richFind));
    EXPECT_FALSE(checkCategoryFileForSearchWord(file.fileName(), QStringLiteral("zebra"), richFind));
}

// The scan decides from a field's paragraphs without building its document; it must find exactly what
// the field's own find finds once the category is loaded.
TEST(SearchMatcher, FieldScanFindsWhatTheFieldFinds)
{
    // A real 2×2 PNG keeps the picture group well formed; its hex digits become the picture data
    // in the RTF body.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(2, 2, QImage::Format_RGB32).save(&buffer, "PNG");
    const QByteArray picture = "{\\pict\\pngblip\\picw2\\pich2 " + png.toHex() + "}";
    const QByteArray pictureData = png.toHex().left(8); // outlives the table, which keeps its constData()
    const QByteArray head = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial;}}";
    const struct {
        QByteArray body;
        const char* word;
        bool hit;
    } cases[] = {
        {"ap{\\b pl}\\i es}", "apples", true},                    // split by formatting
        {"J\\'e4rvi}", "JÄRVI", true},                            // escape, any case
        {"caf\\u233?\\uc2\\u8364??s}", "café€s", true},           // \\u, its stand-ins dropped
        {"\\f1 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}", "привет", true}, // code page of the font
        {"\\'cf\\'f0}", "Ïð", true},                              // the same bytes in Western
        {"see {\\v hidden} text}", "hidden", true},               // hidden text stays text
        {"one\\par two}", "one two", false},                      // never across paragraphs
        {"one\\line two}", "one two", false},                     // nor across a line break
        {"a\\~b}", "a b", true},                                  // no-break space as a blank
        {"ab" + picture + "cd}", "abcd", false},                  // a picture stands between
        {"x" + picture + "}", pictureData.constData(), false},    // picture data is no text
        {"{\\field{\\*\\fldinst HYPERLINK \"http://example.org\"}{\\fldrslt shown}}}", "example", false},
        {"{\\field{\\*\\fldinst HYPERLINK \"http://example.org\"}{\\fldrslt shown}}}", "shown", true},
        {"mark{\\footnote note}}", "note", false}, // footnotes are not shown
        {"{\\*\\unknowngroup secret} open}", "secret", false},
        {"{\\pntext 1.\\tab}item}", "1.", false}, // list numbers are no text
        {"a\\emdash b\\tab c}", "a—b\tc", true},
        {"\\par\\par last\\par}", "last", true},
        {"a\\uc0\\u64976 b}", "ab", false},  // a character that ends a block
        {"{\\footnote first}x}", "x", true}, // a footnote with no mark before it
        {"x{\\footnote one}{\\footnote two}y}", "xy", false},
    };
    // For each body, the expected paragraphs are the block texts of a QTextDocument loaded from
    // the same RTF, and rtfParagraphs must return exactly these. Both the rich edit's find and
    // fieldContentHolds must then give the expected hit, so no match may cross a paragraph or line
    // break.
    for (const auto& c : cases) {
        const QByteArray rtf = head + c.body;
        const QString word = QString::fromUtf8(c.word);
        QTextDocument doc;
        platform::rtf::loadRtf(doc, rtf);
        QStringList blocks;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            blocks.append(b.text());
        EXPECT_EQ(platform::rtf::rtfParagraphs(rtf), blocks) << rtf.constData();
        EXPECT_EQ(richFind(rtf, word), c.hit) << c.word;
        EXPECT_EQ(fieldContentHolds(rtf, word), c.hit) << c.word;
    }
    // Text that is no RTF is read as lines of Windows-1252.
    EXPECT_TRUE(fieldContentHolds("plain \xe4 words\r\nsecond", QStringLiteral("Ä WORDS")));
    // CR LF ends the first line, so a text that would span both lines is no hit.
    EXPECT_FALSE(fieldContentHolds("plain words\r\nsecond", QStringLiteral("words second")));
}

TEST(SearchMatcher, EditLineContinuesOnlyWithinTheNext255Characters)
{
    // Case is ignored. From offset 3 the first "Abc" is passed and the one at 4 is found; from 5
    // both lie behind the start.
    EXPECT_EQ(findInEditLine(QStringLiteral("Abc abc"), QStringLiteral("ABC"), 0), 0);
    EXPECT_EQ(findInEditLine(QStringLiteral("Abc abc"), QStringLiteral("abc"), 3), 4);
    EXPECT_EQ(findInEditLine(QStringLiteral("Abc abc"), QStringLiteral("abc"), 5), -1);
    // With 300 dashes the second "key" begins at 303. From offset 3 the window reaches only about
    // 258, so the result is -1; from 100 it reaches past 303, so 303 is found.
    const QString longLine = QStringLiteral("key") + QString(300, u'-') + QStringLiteral("key");
    EXPECT_EQ(findInEditLine(longLine, QStringLiteral("key"), 0), 0);
    EXPECT_EQ(findInEditLine(longLine, QStringLiteral("key"), 3), -1);
    EXPECT_EQ(findInEditLine(longLine, QStringLiteral("key"), 100), 303);
}

TEST(SearchMatcher, WalkVisitsAllOtherCategoriesOnceAndFillsTheProgressBar)
{
    // The walk starts at column 2, category 7 and advances until searchWalkComplete, checked
    // against 7, reports the end. Every visited pair must be new, and there must be 59 of them.
    // Three column switches bring it back to column 2, and the progress reaches exactly 100.
    TSearchPosition position{2, 7, 0};
    std::set<std::pair<int, int>> visited;
    int percent = 0, step = 0, switches = 0;
    while (true) {
        switches += advanceSearchPosition(position) ? 1 : 0;
        if (searchWalkComplete(position, 7))
            break;
        percent = nextSearchProgress(percent, step);
        EXPECT_TRUE(visited.insert({position.column, position.category}).second);
        // Stops the test instead of looping forever if the walk never completes.
        ASSERT_LT(visited.size(), 60u);
    }
    EXPECT_EQ(visited.size(), 59u);
    EXPECT_EQ(switches, 3);
    EXPECT_EQ(position.column, 2);
    EXPECT_EQ(percent, 100);
    int fresh = 0, counter = 0;
    EXPECT_EQ(nextSearchProgress(fresh, counter), 2); // 1.6 rounds up
}

TEST(SearchMatcher, NotebookToTabTakesTheLastTabShowingThePage)
{
    // In the identity map tab 4 shows page 4. Once tab 9 also maps to page 4, the later tab is
    // returned, and a page that no tab shows gives 0.
    TTabToPage map = identityTabToPage();
    EXPECT_EQ(notebookToTab(map, 4), 4);
    map[9] = 4;
    EXPECT_EQ(notebookToTab(map, 4), 9);
    EXPECT_EQ(notebookToTab(map, 77), 0);
}
