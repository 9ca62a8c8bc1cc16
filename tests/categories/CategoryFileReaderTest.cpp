/*
 * Tests parseCategoryFile on files that writeCategoryFile produced and that are then edited line
 * by line. The tests cover which pages are read when page lines are damaged, that fields stay with
 * their own page, and what out-of-range positions, bad colours and long values read back as. They
 * also check that content beyond the page and field limits counts as damage and that cut,
 * shortened or shuffled golden files give only known results. The helpers put page and field
 * numbers into names and texts, so a field read onto the wrong page fails the equality checks.
 */
#include "CategoryFileFixtures.h"
#include "categories/CategoryFileLines.h"
#include "categories/CategoryFileReader.h"
#include "categories/CategoryFileWriter.h"

#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Field k gets description "name/k", RTF text with name and k, and position {k, k, 100, 100}, so
// every field of every page differs.
TCategoryPage onePage(const QString& name, uint8_t design, int fields)
{
    TCategoryPage page;
    page.tabName = name;
    page.designCode = design;
    for (int k = 1; k <= fields; ++k) {
        page.fields.push_back(textField(QStringLiteral("%1/%2").arg(name).arg(k), 0x00FFFFFF,
            {QStringLiteral("{\\rtf1 %1 %2}").arg(name).arg(k)}));
        page.fields.back().position = {k, k, 100, 100};
    }
    return page;
}

// Pages "P1" .. "Pn", each with one field.
QStringList pagesFile(int count)
{
    TCategoryContent category;
    category.name = QStringLiteral("c");
    for (int i = 1; i <= count; ++i)
        category.pages.push_back(onePage(QStringLiteral("P%1").arg(i), ONE_FIELD, 1));
    return linesAfterRoot(writeCategoryFile(category));
}

// Replaces the value of the first line with this tag.
void setValue(QStringList& lines, const QString& tag, const QString& value)
{
    // Keeps everything up to and including the first '= "' and rebuilds the rest as value, closing
    // quote and end tag. Only the first line holding <tag> changes, which in a file of many fields
    // is the first field's.
    for (QString& line : lines) {
        if (line.contains(u'<' + tag + u'>')) {
            line = line.left(line.indexOf(QStringLiteral("= \"")) + 3) + value + QStringLiteral("\" </") + tag + u'>';
            return;
        }
    }
    // A tag that is not found is reported as a test failure rather than ignored.
    ADD_FAILURE() << "no line " << tag.toStdString();
}

void replaceLine(QStringList& lines, const QString& from, const QString& to)
{
    // An ASSERT inside a void helper leaves only this helper; the calling test goes on.
    const auto at = lines.indexOf(from);
    ASSERT_GE(at, 0) << from.toStdString();
    lines[at] = to;
}

QStringList tabNames(const TCategoryContent& category)
{
    QStringList names;
    for (const TCategoryPage& page : category.pages)
        names << page.tabName;
    return names;
}

} // namespace

// Page lines are matched on their exact text apart from letter case. Reading stops at the first
// page number that cannot be found, keeps the pages before it and reports RESULT_ERRORINDEX.
TEST(CategoryFileReader, PageLinesDecideWhichPagesAreRead)
{
    struct Case {
        const char* what;
        std::function<void(QStringList&)> damage;
        TInternalLoadSaveState state;
        QStringList pages;
        int fields;
    };
    const QStringList all{"P1", "P2", "P3", "P4", "P5"};
    // Each case lists the expected state, the tab names read in order and the total number of
    // fields read, one per page.
    const Case cases[] = {
        {"intact", [](QStringList&) {}, RESULT_LOADSAVEOKAY, all, 5},
        // Pages behind a gap would be lost by the next save, so the file counts as damaged.
        {"page 3 missing ends the reading after page 2",
            [](QStringList& l) { replaceLine(l, categoryPageLine(3), QStringLiteral("        <Page id = \"x\" >")); },
            RESULT_ERRORINDEX, {"P1", "P2"}, 2},
        {"last page missing would drop it too",
            [](QStringList& l) { replaceLine(l, categoryPageLine(5), QStringLiteral("        <Page id = \"x\" >")); },
            RESULT_ERRORINDEX, {"P1", "P2", "P3", "P4"}, 4},
        {"page line in capitals is found",
            [](QStringList& l) { replaceLine(l, categoryPageLine(2), categoryPageLine(2).toUpper()); },
            RESULT_LOADSAVEOKAY, all, 5},
        {"field line and end line in other case are found",
            [](QStringList& l) {
                // The field line and the root end line in another case still load fully, so these
                // are compared without case too.
                replaceLine(l, categoryFieldLine(1), QStringLiteral("            <FIELD ID = \"1\" >"));
                replaceLine(l, QStringLiteral("</CorvellumCategory>"), QStringLiteral("</corvellumcategory>"));
            },
            RESULT_LOADSAVEOKAY, all, 5},
        {"page line with one blank more is not found",
            [](QStringList& l) { replaceLine(l, categoryPageLine(2), u' ' + categoryPageLine(2)); }, RESULT_ERRORINDEX,
            {"P1"}, 1},
        {"page 1 missing", [](QStringList& l) { replaceLine(l, categoryPageLine(1), QString()); }, RESULT_ERRORINDEX,
            {}, 0},
        {"no page line at all",
            [](QStringList& l) {
                // With all five page lines blanked nothing is read, and that is still the index
                // error rather than an empty category loaded as okay.
                for (int i = 1; i <= 5; ++i)
                    replaceLine(l, categoryPageLine(i), QString());
            },
            RESULT_ERRORINDEX, {}, 0},
    };
    for (const Case& c : cases) {
        QStringList lines = pagesFile(5);
        c.damage(lines);
        TCategoryContent read;
        EXPECT_EQ(parseCategoryFile(lines, read), c.state) << c.what;
        EXPECT_EQ(tabNames(read), c.pages) << c.what;
        int fields = 0;
        for (const TCategoryPage& page : read.pages)
            fields += int(page.fields.size());
        EXPECT_EQ(fields, c.fields) << c.what;
    }
}

TEST(CategoryFileReader, EachPageGetsItsOwnFields)
{
    // Field numbers restart on every page; the reader must not take a field of the page before.
    TCategoryContent category;
    // The pages hold three, one and two fields, so a reader that carried fields over from the page
    // before would give B or C extra fields.
    category.pages = {onePage(QStringLiteral("A"), THREE_FIELDS_VERTICAL, 3),
        onePage(QStringLiteral("B"), ONE_FIELD, 1), onePage(QStringLiteral("C"), FREEFORM, 2)};
    TCategoryContent read;
    ASSERT_EQ(parseCategoryFile(linesAfterRoot(writeCategoryFile(category)), read), RESULT_LOADSAVEOKAY);
    // Positions of fields on non-FREEFORM pages do not come back, so they are cleared before
    // comparing; page C keeps its positions.
    for (auto& page : category.pages)
        for (auto& field : page.fields)
            if (page.designCode != FREEFORM)
                field.position = {};
    EXPECT_EQ(read, category);
}

TEST(CategoryFileReader, PositionsAreClampedAndDamagedValuesTakeDefaults)
{
    TCategoryContent category;
    category.name = QStringLiteral("c");
    category.pages.push_back(onePage(QStringLiteral("F"), FREEFORM, 1));
    QStringList lines = linesAfterRoot(writeCategoryFile(category));
    // Left -5 is clamped to 0, Top "ten" cannot be read and becomes 0, and Width 12000 is clamped
    // to 10000. Height keeps its 100, which gives {0, 0, 10000, 100}.
    setValue(lines, QStringLiteral("Left"), QStringLiteral("-5"));
    setValue(lines, QStringLiteral("Top"), QStringLiteral("ten"));
    setValue(lines, QStringLiteral("Width"), QStringLiteral("12000"));
    // Colours: names in any case and numbers; anything else gives black text on white.
    setValue(lines, QStringLiteral("PageDescriptionLineFontColor"), QStringLiteral("CLRED"));
    setValue(lines, QStringLiteral("PageDescriptionLineBackgroundColor"), QStringLiteral("bogus"));
    // Read as the signed form of 0xFF00000F, as in the colour tests.
    setValue(lines, QStringLiteral("FieldBackgroundColor"), QStringLiteral("-16777201"));
    setValue(lines, QStringLiteral("FieldDecriptionLineBackgroundColor"), QStringLiteral("$0000ff"));
    // A line inside the first field without any value form still lets the load succeed.
    lines[lines.indexOf(categoryFieldLine(1)) + 5] = QStringLiteral("no value here");

    TCategoryContent read;
    ASSERT_EQ(parseCategoryFile(lines, read), RESULT_LOADSAVEOKAY);
    const TCategoryPage& page = read.pages.at(0);
    // CLRED is read despite its case.
    EXPECT_EQ(page.titleFontColor, 0x000000FFu);
    EXPECT_EQ(page.titleColor, CATEGORY_COLOR_WHITE);
    const TCategoryField& field = page.fields.at(0);
    EXPECT_EQ(field.position, (TBounds{0, 0, 10000, 100}));
    EXPECT_EQ(field.color, 0xFF00000Fu);
    EXPECT_EQ(field.descriptionFontColor, CATEGORY_COLOR_BLACK);
    EXPECT_EQ(field.descriptionColor, 0x000000FFu);
}

// MAX_CATEGORY_VALUE_LENGTH is the 252 that the test name refers to; a value of exactly that
// length reads back whole.
TEST(CategoryFileReader, ValueWindowKeeps252Characters)
{
    const QString longest(MAX_CATEGORY_VALUE_LENGTH, u'w');
    TCategoryContent category;
    category.pages.push_back(onePage(longest, ONE_FIELD, 1));
    category.pages[0].titleText = longest + QStringLiteral("xyz");
    // A description holding a quote reads back cut at the quote, as "say ".
    category.pages[0].fields[0].descriptionText = QStringLiteral("say \" <b> here");

    // The writer keeps the first 252 characters, which read back whole.
    QStringList lines = linesAfterRoot(writeCategoryFile(category));
    TCategoryContent read;
    ASSERT_EQ(parseCategoryFile(lines, read), RESULT_LOADSAVEOKAY);
    EXPECT_EQ(read.pages[0].tabName, longest);
    EXPECT_EQ(read.pages[0].titleText, longest);
    EXPECT_EQ(read.pages[0].fields[0].descriptionText, QStringLiteral("say "));

    // A longer value in a file reads back empty.
    setValue(lines, QStringLiteral("PageName"), longest + u'w');
    ASSERT_EQ(parseCategoryFile(lines, read), RESULT_LOADSAVEOKAY);
    EXPECT_EQ(read.pages[0].tabName, QString());
}

TEST(CategoryFileReader, TablesStopAtTheirLimits)
{
    // 55 pages and a FREEFORM page with 70 fields: the writer stores 50 pages and 64 fields.
    TCategoryContent category;
    category.pages.push_back(onePage(QStringLiteral("wide"), FREEFORM, 70));
    for (int i = 2; i <= 55; ++i)
        category.pages.push_back(onePage(QStringLiteral("P%1").arg(i), ONE_FIELD, 1));
    const QByteArray file = writeCategoryFile(category);
    // Page lines are counted with the writer's exact indent. The 64 fields come from the wide page
    // and the 49 from one field on each of the other stored pages.
    EXPECT_EQ(file.count("        <Page id = "), MAX_PAGES);
    EXPECT_EQ(file.count("            <Field id = "), 64 + 49);

    // A file holding more cannot be read whole.
    QStringList lines = linesAfterRoot(file);
    const auto firstPageEnd = lines.indexOf(QStringLiteral("        </Page>"));
    // Fields 70 down to 65 come from a freshly written one-field page, with the field line
    // renumbered. Each block is inserted backwards at the same index before the first page end,
    // which keeps its lines in order and leaves field 65 first.
    for (int id = 70; id > 64; --id) {
        QByteArray extra;
        TCategoryPage page = onePage(QStringLiteral("x"), FREEFORM, 1);
        // A whole page block is written; only the part from its field line to just before its page
        // end is kept.
        writePageToStream(page, 1, extra);
        QStringList block = platform::splitLines(platform::fromAnsi(extra));
        block = block.mid(block.indexOf(categoryFieldLine(1)));
        block.removeLast(); // the page end
        block[0] = categoryFieldLine(id);
        for (qsizetype i = block.size() - 1; i >= 0; --i)
            lines.insert(firstPageEnd, block[i]);
    }
    const auto contentEnd = lines.indexOf(QStringLiteral("    </CategoryContent>"));
    // Pages 55 down to 51 are written with their own numbers and inserted the same way before the
    // content end, ending up in ascending order.
    for (int id = 55; id > 50; --id) {
        QByteArray extra;
        writePageToStream(onePage(QStringLiteral("P%1").arg(id), ONE_FIELD, 1), id, extra);
        const QStringList block = platform::splitLines(platform::fromAnsi(extra));
        for (qsizetype i = block.size() - 1; i >= 0; --i)
            lines.insert(contentEnd, block[i]);
    }

    // What the next save would drop makes the file damaged.
    TCategoryContent read;
    EXPECT_EQ(parseCategoryFile(lines, read), RESULT_ERRORINDEX);
}

TEST(CategoryFileReader, MissingLinesBehindAMarkerGiveTheIndexError)
{
    TCategoryContent category;
    category.pages.push_back(onePage(QStringLiteral("F"), FREEFORM, 1));
    const QStringList lines = linesAfterRoot(writeCategoryFile(category));

    // Cut right behind the page line: the name and title lines are missing.
    TCategoryContent read;
    // Keeps the page line and only the single line that follows it.
    EXPECT_EQ(parseCategoryFile(lines.mid(0, lines.indexOf(categoryPageLine(1)) + 2), read), RESULT_ERRORINDEX);
    // A FREEFORM field without its position block.
    QStringList noPosition = lines;
    // Removes the position start line, spelt as the file spells it.
    noPosition.removeAll(QStringLiteral("                <FieldPositon>"));
    EXPECT_EQ(parseCategoryFile(noPosition, read), RESULT_ERRORINDEX);
    // The page read before the failure is left in read, so callers must not treat read as complete
    // after an error.
    EXPECT_EQ(read.pages.size(), 1u); // what was read until then stays
}

TEST(CategoryFileReader, DamagedFilesNeverCrash)
{
    const QStringList whole = linesAfterRoot(goldenBytes("category.cvw"));
    ASSERT_GT(whole.size(), 100);
    // Any of the three known states passes; the test only demands that no other result or crash
    // occurs.
    const auto valid = [](TInternalLoadSaveState state) {
        return state == RESULT_LOADSAVEOKAY || state == RESULT_ERRORINDEX || state == RESULT_ERRORPARSE;
    };
    // read is reused across all parses, so whatever a previous call left in it is part of what
    // each parse is given.
    TCategoryContent read;
    // n runs up to size inclusive. At n == size the cut keeps the whole file and nothing is
    // removed, so the intact file is parsed too.
    for (qsizetype n = 0; n <= whole.size(); ++n) {
        EXPECT_TRUE(valid(parseCategoryFile(whole.mid(0, n), read))) << "cut at " << n;
        QStringList without = whole;
        if (n < whole.size())
            without.removeAt(n);
        EXPECT_TRUE(valid(parseCategoryFile(without, read))) << "line " << n << " removed";
    }
    // The fixed seed makes a failing round repeat; each round does six random swaps, some of which
    // may swap a line with itself.
    QRandomGenerator random(7);
    for (int round = 0; round < 200; ++round) {
        QStringList shuffled = whole;
        for (int swaps = 0; swaps < 6; ++swaps)
            shuffled.swapItemsAt(random.bounded(int(shuffled.size())), random.bounded(int(shuffled.size())));
        EXPECT_TRUE(valid(parseCategoryFile(shuffled, read))) << "round " << round;
    }
}
