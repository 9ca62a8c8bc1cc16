/*
 * Tests the text that carries a category or a single page through the clipboard. They cover the
 * header lines written before a category file or a page block, and the detection of the start
 * tags. They also cover reading the name and colour back together with their fallbacks, turning
 * pasted lines back into category file bytes, and the behaviour when the clipboard cannot be used.
 * Only the last test touches a clipboard, an in-memory one.
 */
#include "categories/CategoryClipboardText.h"
#include "categories/CategoryFileWriter.h"
#include "platform/AnsiText.h"
#include "platform/Clipboard.h"

#include <gtest/gtest.h>

namespace {

// The input has a lone CR after the page's end tag; splitLines treats it as a line end, so the
// result ends every line with CRLF.
TEST(ClipboardText, CategoryTextHasItsHeaderAndTheFileLinesEndedByCrLf)
{
    // On disk a page block ends with a lone CR; on the clipboard it is an ordinary line end.
    const QStringList fileLines
        = platform::splitLines(u"<CorvellumCategory>\r\n        </Page>\r    </CategoryContent>\r\n");
    const QString text = categoryClipboardText(QStringLiteral("Work"), QStringLiteral("RED"), fileLines);
    EXPECT_EQ(text,
        QStringLiteral("<!-- Corvellum Category in Clipboard! -->\r\n"
                       "<CorvellumCategoryCopyToClipboard>\r\n"
                       "    <categoryName>  = \"Work\" </categoryName>\r\n"
                       "    <CategoryColor> = \"RED\" </CategoryColor>\r\n"
                       "</CorvellumCategoryCopyToClipboard>\r\n"
                       " \r\n"
                       "<CorvellumCategory>\r\n"
                       "        </Page>\r\n"
                       "    </CategoryContent>\r\n"));
    const QStringList lines = platform::splitLines(text);
    // The padding after the name tag aligns both value lines, putting the equals sign at column
    // 20.
    EXPECT_EQ(lines[2].indexOf(u'='), 20);
    EXPECT_EQ(lines[3].indexOf(u'='), 20);
}

TEST(ClipboardText, PageTextEndsItsPageLineWithCrLfAndReadsBack)
{
    // The header carries the name passed to pageClipboardText, Plans, not the page's tabName.
    TCategoryPage page;
    page.tabName = QStringLiteral("ignored");
    page.titleText = QStringLiteral("Caf\u00e9");
    page.designCode = 0;
    page.fields.resize(1);
    QByteArray block;
    // The page is written with id 3, which shows up as the Page start line in the clipboard text.
    writePageToStream(page, 3, block);

    const QString text = pageClipboardText(QStringLiteral("Plans"), block);
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("<!-- Corvellum Page in Clipboard! -->\r\n<CorvellumPageCopyToClipboard>\r\n"
                                       "    <pageName>  = \"Plans\" </pageName>\r\n"
                                       "</CorvellumCategoryPageToClipboard>\r\n \r\n        <Page id = \"3\" >\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("        </Page>\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Caf\u00e9")));

    const QStringList lines = platform::splitLines(text);
    // In the page header the equals sign sits at column 16.
    EXPECT_EQ(lines[2].indexOf(u'='), 16);
    EXPECT_EQ(readPageClipboardName(lines), QStringLiteral("Plans"));
    // After the fixed header lines are dropped, the page block starts on the very first remaining
    // line.
    EXPECT_EQ(pageBlockStart(lines.mid(PAGE_CLIPBOARD_HEADER_LINES)), 0);
}

TEST(ClipboardText, DetectionWantsTheStartTagAsAWholeLineInAnyCase)
{
    struct Case {
        const char* text;
        bool category;
        bool page;
    };
    // A start tag counts in any letter case, but only as the whole line: leading space,
    // surrounding text, the closing tag and empty text all fail.
    const Case cases[] = {
        {"x\r\n<CorvellumCategoryCopyToClipboard>\r\ny", true, false},
        {"<corvellumcategorycopytoclipboard>", true, false},
        {"a\n<CORVELLUMPAGECOPYTOCLIPBOARD>\n", false, true},
        {" <CorvellumPageCopyToClipboard>", false, false},
        {"see <CorvellumCategoryCopyToClipboard> here", false, false},
        {"</CorvellumCategoryCopyToClipboard>", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(textHoldsCategory(text), c.category) << c.text;
        EXPECT_EQ(textHoldsPage(text), c.page) << c.text;
    }
}

TEST(ClipboardText, HeaderValuesAndTheirDefaults)
{
    const struct {
        const char* word;
        TCategoryColor color;
    } colors[] = {{"NORMAL", CATEGORYNORMAL}, {"RED", CATEGORYRED}, {"GRAY", CATEGORYGRAY}, {"AQUA", CATEGORYAQUA},
        {"red", CATEGORYNORMAL}, {"PINK", CATEGORYNORMAL}, {"", CATEGORYNORMAL}};
    // Only the exact upper-case words are recognised; lower-case red, an unknown word and an empty
    // word all give CATEGORYNORMAL.
    for (const auto& c : colors)
        EXPECT_EQ(categoryColorFromWord(QString::fromLatin1(c.word)), c.color) << c.word;

    // The header written with PURPLE reads back as CATEGORYPURPLE, so writing and reading a header
    // round-trip.
    const QStringList full
        = platform::splitLines(categoryClipboardText(QStringLiteral("Home"), QStringLiteral("PURPLE"), {}));
    const TCategoryClipboardHeader header = readCategoryClipboardHeader(full);
    EXPECT_EQ(header.name, QStringLiteral("Home"));
    EXPECT_EQ(header.color, CATEGORYPURPLE);

    // The start tag on the last line: neither value line exists.
    const TCategoryClipboardHeader cut
        = readCategoryClipboardHeader({QStringLiteral("<CorvellumCategoryCopyToClipboard>")});
    // A missing name line gives the name xxx, and a missing colour line gives CATEGORYNORMAL.
    EXPECT_EQ(cut.name, QStringLiteral("xxx"));
    EXPECT_EQ(cut.color, CATEGORYNORMAL);
    // A page header whose name line is empty also falls back to xxx.
    EXPECT_EQ(readPageClipboardName({QStringLiteral("<CorvellumPageCopyToClipboard>"), QString()}),
        QStringLiteral("xxx"));
}

TEST(ClipboardText, PastedCategoryFileDropsSixLinesWhateverTheyAre)
{
    QStringList lines;
    for (int i = 0; i < 8; ++i)
        lines << QStringLiteral("line %1").arg(i);
    lines << QStringLiteral("\u20ac");
    // Of nine lines the first six are dropped and each remaining line ends with CRLF; the euro
    // sign becomes the single byte 0x80, so the output is ANSI text rather than UTF-8.
    EXPECT_EQ(categoryFileFromClipboard(lines), QByteArray("line 6\r\nline 7\r\n\x80\r\n"));
    // Four lines, fewer than the six dropped, give empty bytes.
    EXPECT_TRUE(categoryFileFromClipboard(lines.mid(0, 4)).isEmpty());
    // A line holding only the page configuration tag is not a page start, so the search reports
    // -1.
    EXPECT_EQ(pageBlockStart({QStringLiteral("            <PageConfiguration>")}), -1);
}

TEST(ClipboardText, AnUnavailableClipboardOffersNoTextAndTakesNone)
{
    platform::MemoryClipboard clipboard;
    EXPECT_TRUE(platform::setClipboardText(QStringLiteral("a")));
    EXPECT_EQ(platform::clipboardText(), QStringLiteral("a"));
    // Once the clipboard is unavailable, reading yields no value at all, not an empty string, and
    // setting text reports failure.
    clipboard.unavailable = true;
    EXPECT_FALSE(platform::clipboardText().has_value());
    EXPECT_FALSE(platform::setClipboardText(QStringLiteral("b")));
}

} // namespace
