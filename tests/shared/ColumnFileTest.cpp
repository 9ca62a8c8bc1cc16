/*
 * Checks reading and writing the column files, each holding one name and colour for every category
 * of a column. Inputs are built by editing lines of the golden Column1.xml, where three header
 * lines come before four lines per entry, and read back through loadFrom. Results are compared
 * entry by entry and by the load state, which tells a full read, a parse error, a missing end line
 * and an empty file apart. File faults and the wait hook from the platform layer let tests make a
 * rename fail or see waits.
 */
#include "common/SettingsTestSupport.h"
#include "platform/FileFaults.h"
#include "platform/Hourglass.h"
#include "shared/LoadSaveColumn.h"

using namespace settingstest;

namespace {

class ColumnFileTest : public SettingsFileTest {
protected:
    QStringList goldenLines() const { return fileLines(goldenPath(QStringLiteral("Column1.xml"))); }
    TColumn loadFrom(const QStringList& lines) { return loadColumn(writeFile(QStringLiteral("Column1.xml"), lines)); }
    // Faults injected in one test must not carry into the next.
    void TearDown() override { platform::clearFileFaults(); }
};

// Entry 1 gets a name of the given length and the others a numbered name with non-ASCII letters.
// The colours cycle through nine values and entry 20 has no name, so one column covers every
// colour and an empty name.
TColumn everyColour(int nameLength)
{
    TColumn column;
    for (int n = 1; n <= CATEGORIES_PER_COLUMN; ++n) {
        TCategory& category = column.columnCategories[n - 1];
        category.categoryName = n == 1 ? longText(nameLength) : QStringLiteral("Kategorie %1 – ü").arg(n);
        category.categoryColor = TCategoryColor((n - 1) % 9);
    }
    column.columnCategories[19].categoryName.clear();
    return column;
}

TEST_F(ColumnFileTest, DefaultColumnsAreWrittenByteForByte)
{
    ASSERT_EQ(saveColumn(defaultColumn(1), path(QStringLiteral("Column1.xml")), true), 0);
    EXPECT_EQ(fileBytes(path(QStringLiteral("Column1.xml"))), fileBytes(goldenPath(QStringLiteral("Column1.xml"))));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Column1.xml")}); // no temporary or backup file left

    // Columns 2 and 3 start with their own name and colour, and column 3's second entry is empty.
    EXPECT_EQ(defaultColumn(2).columnCategories[0], (TCategory{QStringLiteral("Column two"), CATEGORYGREEN}));
    EXPECT_EQ(defaultColumn(3).columnCategories[0], (TCategory{QStringLiteral("Column three"), CATEGORYYELLOW}));
    EXPECT_EQ(defaultColumn(3).columnCategories[1], TCategory{});
}

TEST_F(ColumnFileTest, ReadWriteReadKeepsNamesAndColours)
{
    // 252 is the longest name kept; a 253-character name reads as empty, as the last case of the
    // next test shows.
    for (int length : {1, 252}) {
        const TColumn column = everyColour(length);
        ASSERT_EQ(saveColumn(column, path(QStringLiteral("Column2.xml")), true), 0);
        const TColumn first = loadColumn(path(QStringLiteral("Column2.xml")));
        EXPECT_EQ(first, column) << "name length " << length;
        ASSERT_EQ(saveColumn(first, path(QStringLiteral("Column2.xml")), true), 0);
        EXPECT_EQ(loadColumn(path(QStringLiteral("Column2.xml"))), first);
    }
}

TEST_F(ColumnFileTest, NameAndColourLinesReadByTheirRules)
{
    // Entry 5's name and colour lines: colour words count only in upper case, and an extra blank
    // after "=" makes the name fall back to the entry number. A name ends at its second quote, and
    // a name over 252 characters is dropped while its colour is still read.
    struct {
        QString nameLine; // replaces entry 5's name line
        QString colour;   // entry 5's colour word
        TCategory expected;
    } cases[] = {
        {QStringLiteral("        <CategoryName>  = \"Post\" </CategoryName>"), QStringLiteral("AQUA"),
            {QStringLiteral("Post"), CATEGORYAQUA}},
        {QStringLiteral("        <CategoryName>  = \"Post\" </CategoryName>"), QStringLiteral("red"),
            {QStringLiteral("Post"), CATEGORYNORMAL}},
        {QStringLiteral("        <CategoryName>  =  \"Post\" </CategoryName>"), QStringLiteral("GRAY"),
            {QStringLiteral("5"), CATEGORYGRAY}},
        {QStringLiteral("        <CategoryName>  = \"a\" <b\" </CategoryName>"), QStringLiteral("PURPLE"),
            {QStringLiteral("a"), CATEGORYPURPLE}},
        {QStringLiteral("        <CategoryName>  = \"\" </CategoryName>"), QStringLiteral(""),
            {QString(), CATEGORYNORMAL}},
        {QStringLiteral("        <CategoryName>  = \"") + longText(253) + QStringLiteral("\" </CategoryName>"),
            QStringLiteral("BLUE"), {QString(), CATEGORYBLUE}},
    };
    for (const auto& c : cases) {
        QStringList lines = goldenLines();
        // Three header lines and four lines per entry: entry 5 starts at index 3 + 4 * 4 = 19, so
        // index 20 holds its name and 21 its colour.
        lines[3 + 4 * 4 + 1] = c.nameLine;
        lines[3 + 4 * 4 + 2] = QStringLiteral("        <CategoryColor> = \"%1\" </CategoryColor>").arg(c.colour);
        const TColumn column = loadFrom(lines);
        EXPECT_EQ(column.columnInternalLoadSaveState, RESULT_LOADSAVEOKAY);
        EXPECT_EQ(column.columnCategories[4], c.expected) << c.nameLine.toStdString();
        // Entry 1 from the golden file is untouched by the edit.
        EXPECT_EQ(column.columnCategories[0], (TCategory{QStringLiteral("Tutorial"), CATEGORYRED}));
    }
}

TEST_F(ColumnFileTest, ShortFileKeepsTheEntriesItHolds)
{
    // Header and the first twelve entries, 3 + 12 * 4 = 51 lines, then the root end line; entry
    // 12's name sits at index 3 + 11 * 4 + 1 = 48.
    QStringList lines = goldenLines().mid(0, 3 + 12 * 4);
    lines << QStringLiteral("</CorvellumColumn>");
    lines[3 + 11 * 4 + 1] = QStringLiteral("        <CategoryName>  = \"Zwoelf\" </CategoryName>");
    const TColumn column = loadFrom(lines);
    // A parse error, yet the twelve entries read are kept and entries 13 to 20 stay default.
    EXPECT_EQ(column.columnInternalLoadSaveState, RESULT_ERRORPARSE);
    EXPECT_EQ(column.columnCategories[0], (TCategory{QStringLiteral("Tutorial"), CATEGORYRED}));
    EXPECT_EQ(column.columnCategories[11].categoryName, QStringLiteral("Zwoelf"));
    for (int n = 13; n <= 20; ++n)
        EXPECT_EQ(column.columnCategories[n - 1], TCategory{}) << n;

    lines.removeLast(); // without its root end line the file is not read at all
    const TColumn noEnd = loadFrom(lines);
    EXPECT_EQ(noEnd.columnInternalLoadSaveState, RESULT_ERRORINDEX);
    EXPECT_EQ(noEnd.columnCategories, TColumn{}.columnCategories);
}

// A short file is not waited for: no save leaves one behind for a moment.
TEST_F(ColumnFileTest, FileOfTwoLinesIsEmpty)
{
    QList<int> waits;
    // Records every wait the load asks for; the hook is reset right after so later tests do not
    // use it.
    platform::setWaitHook([&waits](int ms) { waits << ms; });
    const TColumn column = loadFrom(goldenLines().mid(0, 2));
    platform::setWaitHook({});
    EXPECT_EQ(column.columnInternalLoadSaveState, RESULT_ERROREMPTY);
    EXPECT_EQ(column.columnCategories, TColumn{}.columnCategories);
    EXPECT_TRUE(waits.isEmpty());
}

TEST_F(ColumnFileTest, ClearColumnEmptiesEveryEntry)
{
    TColumn column = everyColour(3);
    column.columnInternalLoadSaveState = RESULT_ERRORPARSE;
    clearColumn(column);
    // Clearing also resets the load state, so the whole column equals a new one.
    EXPECT_EQ(column, TColumn{});
}

TEST_F(ColumnFileTest, FailedSaveKeepsTheOldFile)
{
    ASSERT_EQ(saveColumn(defaultColumn(1), path(QStringLiteral("Column1.xml")), true), 0);
    const QByteArray before = fileBytes(path(QStringLiteral("Column1.xml")));
    // Making the rename onto Column1.xml fail makes the save return 1 and leaves the earlier bytes
    // in place.
    platform::injectFileFault(platform::FileOp::Rename, QStringLiteral("Column1.xml"));
    EXPECT_EQ(saveColumn(everyColour(4), path(QStringLiteral("Column1.xml")), true), 1);
    platform::clearFileFaults();
    EXPECT_EQ(fileBytes(path(QStringLiteral("Column1.xml"))), before);
}

} // namespace
