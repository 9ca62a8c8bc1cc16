/*
 * Checks the category writer and reader against stored reference files. The fixture category must
 * write to the reference bytes exactly and parse back to its as-read form. It must also survive a
 * round trip through a file on disk and the program's loader. Further tests pin the line ends
 * between page blocks, page ids that follow vector order, the two empty-file shapes, and a single
 * page block written for pasting and parsed back.
 */
#include "CategoryFileFixtures.h"
#include "categories/CategoryFileReader.h"
#include "categories/CategoryFileWriter.h"
#include "shared/FileOperations.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(CategoryFileGolden, WriterProducesTheFileByteForByte)
{
    const QByteArray golden = goldenBytes("category.cvw");
    // Stops here on empty reference bytes, so the comparison never runs against nothing.
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(writeCategoryFile(goldenCategory()), golden);
}

TEST(CategoryFileGolden, ReaderGivesTheStoredCategory)
{
    TCategoryContent read;
    EXPECT_EQ(parseCategoryFile(linesAfterRoot(goldenBytes("category.cvw")), read), RESULT_LOADSAVEOKAY);
    EXPECT_EQ(read, goldenCategoryAsRead());
}

TEST(CategoryFileGolden, PageBlocksMeetAtALoneCarriageReturn)
{
    const QByteArray file = goldenBytes("category.cvw");
    // Inside the file, one page block's closing tag meets the next with a lone CR, not CR LF. The
    // reference holds two such joins, and the last page meets the closing CategoryContent tag the
    // same way.
    EXPECT_EQ(file.count("        </Page>\r        <Page id = \""), 2);
    EXPECT_TRUE(file.contains("        </Page>\r    </CategoryContent>\r\n"));
    // The RTF keeps its closing brace and line end; the end line follows directly.
    EXPECT_TRUE(file.contains("}\r\n                </FieldContent>\r\n"));
}

TEST(CategoryFileGolden, StoredAndReloadedThroughTheLoaderReadsBackTheSame)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("01-01-Category.cvw"));
    // Saving through replaceFileByRename and reading with loadXmlLines under the root tag name
    // takes the same route as a stored category file, not just the in-memory parser.
    ASSERT_TRUE(replaceFileByRename(path, writeCategoryFile(goldenCategory()), 1, true));

    const TXmlLoadResult loaded = loadXmlLines(path, QStringLiteral("CorvellumCategory"), 1);
    ASSERT_EQ(loaded.xmlLoadState, RESULT_LOADSAVEOKAY);
    TCategoryContent read;
    EXPECT_EQ(parseCategoryFile(loaded.xmlLines, read), RESULT_LOADSAVEOKAY);
    EXPECT_EQ(read, goldenCategoryAsRead());
    // Written again, the category gives the same bytes (the name aside, which the column files own).
    read.name = goldenCategory().name;
    EXPECT_EQ(writeCategoryFile(read), goldenBytes("category.cvw"));
}

TEST(CategoryFileGolden, PagesAreNumberedInTheOrderGiven)
{
    TCategoryContent moved = goldenCategoryAsRead();
    // Ids come from vector position: after the swap, the page named Sketch is written as id 1 and
    // Plans as id 2, and parsing returns the swapped order.
    std::swap(moved.pages[0], moved.pages[1]);
    const QByteArray file = writeCategoryFile(moved);
    EXPECT_LT(file.indexOf("<Page id = \"1\" >\r\n            <PageConfiguration>\r\n                <PageName>"
                           "                              = \"Sketch\""),
        file.indexOf("<Page id = \"2\" >\r\n            <PageConfiguration>\r\n                <PageName>"
                     "                              = \"Plans\""));
    TCategoryContent read;
    ASSERT_EQ(parseCategoryFile(linesAfterRoot(file), read), RESULT_LOADSAVEOKAY);
    EXPECT_EQ(read, moved);
}

TEST(CategoryFileGolden, EmptyCategoryShapes)
{
    EXPECT_EQ(emptyCategoryFile(), goldenBytes("empty-saved.cvw"));
    EXPECT_EQ(newEmptyCategoryFile(), goldenBytes("empty-created.cvw"));

    // No name and only empty pages: the five-line file. A name alone makes the file full.
    TCategoryContent blank;
    // Two default pages, the first with tab name " - " and four default fields, still count as
    // empty and give the saved empty shape.
    blank.pages.resize(2);
    blank.pages[0].tabName = QStringLiteral(" - ");
    blank.pages[0].fields.resize(4);
    EXPECT_EQ(writeCategoryFile(blank), goldenBytes("empty-saved.cvw"));
    blank.name = QStringLiteral("Named");
    EXPECT_TRUE(writeCategoryFile(blank).startsWith(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<!-- Corvellum Category 1.0 - Do not change! -->\r\n"
        "<CorvellumCategory>\r\n<CorvellumCategoryIsEmpty> = \"FALSE\" </CorvellumCategoryIsEmpty>\r\n"));

    for (const char* name : {"empty-saved.cvw", "empty-created.cvw"}) {
        TCategoryContent read;
        // Pre-filled with three pages, so the check shows that parsing an empty file clears the
        // vector.
        read.pages.resize(3);
        EXPECT_EQ(parseCategoryFile(linesAfterRoot(goldenBytes(name)), read), RESULT_LOADSAVEOKAY) << name;
        EXPECT_TRUE(read.pages.empty()) << name;
    }
}

TEST(CategoryFileGolden, PageClipboardBlockEndsWithCrLfAndReadsBack)
{
    const TCategoryPage sketch = goldenCategoryAsRead().pages[1];
    QByteArray block;
    // The given id 7 goes into the header; unlike the joins inside a file, a lone block ends with
    // CR LF.
    writePageToStream(sketch, 7, block);
    EXPECT_TRUE(block.startsWith("        <Page id = \"7\" >\r\n"));
    EXPECT_TRUE(block.endsWith("            </Field>\r\n        </Page>\r\n"));

    TCategoryPage pasted;
    // The parsed page is compared using whatever tab name it ends with, so only the rest of the
    // page must match what was written.
    pasted.tabName = QStringLiteral("from the header");
    ASSERT_TRUE(parseCategoryPageBlock(platform::splitLines(platform::fromAnsi(block)), 0, pasted));
    TCategoryPage expected = sketch;
    expected.tabName = pasted.tabName;
    EXPECT_EQ(pasted, expected);
}
