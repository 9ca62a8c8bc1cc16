// Reading one old category file: designs that keep every text, the tab order, damaged files, the bytes.
#include "categories/OldCategoryFile.h"
#include "pages/DesignTables.h"
#include "platform/AnsiText.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// An old file with empty sections; extra lines (the tab order) go between line 37 and the end mark.
QStringList oldFile(const QString& design, const QStringList& order = {})
{
    QStringList lines;
    for (int i = 0; i < 34; ++i)
        lines << QString();
    lines << QStringLiteral("CV") << QString() << QString() << design << order << QStringLiteral("@@@END OF DESC@@@");
    for (int s = 1; s < OLD_SECTION_COUNT; ++s)
        lines << QStringLiteral("____%1").arg(s);
    lines << QStringLiteral("@@@END OF FILE@@@");
    return lines;
}

QString fieldText(const TCategoryField& field)
{
    QString rtf;
    for (const QString& line : field.rtfLines)
        rtf += line + QStringLiteral("\r\n");
    return plainTextOfRtf(platform::toAnsi(rtf));
}

QString markOf(int section)
{
    return section < OLD_SECTION_COUNT ? QStringLiteral("____%1").arg(section) : QStringLiteral("@@@END OF FILE@@@");
}

// Section s (1..24) holds a document with the text "S" + s.
QStringList withSectionTexts(QStringList lines)
{
    for (int s = OLD_SECTION_COUNT; s >= 1; --s)
        lines.insert(lines.indexOf(markOf(s)), QStringLiteral("{\\rtf1\\ansi S%1\\par}").arg(s));
    return lines;
}

// The texts of the converted fields, in page and field order.
QStringList convertedTexts(const TOldCategory& old)
{
    QStringList texts;
    for (const TCategoryPage& page : convertOldCategory(old, QStringLiteral("name")).pages)
        for (const TCategoryField& field : page.fields)
            texts << (field.isEmpty ? QString() : fieldText(field).trimmed());
    return texts;
}

} // namespace

// Valid values are kept; the plain order stands in only where the result would show a page twice or never.
TEST(OldCategoryFile, TabOrderKeepsItsValidValuesWhileEveryPageIsShownOnce)
{
    struct Case {
        QStringList order;
        std::array<int, 6> expected;
    };
    const std::array<int, 6> identity{0, 1, 2, 3, 4, 5};
    const Case cases[] = {
        {{"5", "4", "3", "2", "1", "0"}, {5, 4, 3, 2, 1, 0}}, {{}, identity}, // no tab order at all
        {{"1", "0", "2", "3", "4", "6"}, {1, 0, 2, 3, 4, 5}}, // out of range: the tab keeps its own page
        {{"1", "0", "-2", "3", "4", "5"}, {1, 0, 2, 3, 4, 5}},
        {{"1", "0", "x", "5", "4", "3"}, {1, 0, 2, 3, 4, 5}}, // no number: the list ends there
        {{"2", "1", "0"}, {2, 1, 0, 3, 4, 5}},                // cut short by the end mark
        {{" 1", "0 ", "2", "3", "4", "5"}, {1, 0, 2, 3, 4, 5}},
        {{"0", "0", "2", "3", "4", "5"}, identity},  // a page twice, another never
        {{"5", "9", "3", "2", "1", "0"}, identity},  // the kept page 1 is also shown at tab 4
        {{"3", "x", "0", "1", "2", "4"}, identity},  // ended early: tab 3 shows page 3 again
        {{"-1", "1", "2", "3", "4", "5"}, identity}, // a tab without a page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order.join(u',').toStdString());
        TOldCategory old;
        QString fault;
        ASSERT_TRUE(parseOldCategory(oldFile(QStringLiteral("0"), c.order), old, fault)) << fault.toStdString();
        EXPECT_EQ(old.tabToPage, c.expected);
    }
}

TEST(OldCategoryFile, DamagedFilesAreRefusedWithTheReason)
{
    QStringList noDescriptionEnd = oldFile(QStringLiteral("0"));
    noDescriptionEnd.removeAll(QStringLiteral("@@@END OF DESC@@@"));
    const std::pair<QStringList, QString> cases[] = {
        {noDescriptionEnd, QStringLiteral("\"@@@END OF DESC@@@\"")},
        {oldFile(QStringLiteral("0")).mid(0, 30), QStringLiteral("too short")},
        {QStringList{}, QStringLiteral("too short")},
    };
    for (const auto& [lines, reason] : cases) {
        TOldCategory old;
        QString fault;
        EXPECT_FALSE(parseOldCategory(lines, old, fault));
        EXPECT_TRUE(fault.contains(reason)) << fault.toStdString();
    }
}

// A lost mark line joins sections: their documents are parted again, or all kept in the first of them.
TEST(OldCategoryFile, LostMarkLinesLoseNoText)
{
    QStringList every;
    for (int s = 1; s <= OLD_SECTION_COUNT; ++s)
        every << QStringLiteral("S%1").arg(s);
    const auto without = [&every](std::initializer_list<int> lost, int section, const QString& text) {
        QStringList texts = every;
        for (int s : lost)
            texts[s] = QString(); // the section after each lost mark
        texts[section - 1] = text;
        return texts;
    };
    struct Case {
        const char* what;
        std::vector<int> lost; // marks 1..24 (24: the end of the file)
        QStringList plainSections;
        QStringList texts; // of the 24 fields in page and field order
    };
    const Case cases[] = {
        {"one mark", {5}, {}, every},
        {"two marks in a row", {5, 6}, {}, every},
        {"the first and the last", {1, 24}, {}, every},
        // A plain-text section between: no line starts its document, so both go to the first field.
        {"a plain section joined", {5}, {"S6"}, without({5}, 5, QStringLiteral("S5\nS6"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList lines = withSectionTexts(oldFile(QStringLiteral("0")));
        for (const QString& plain : c.plainSections)
            lines.replaceInStrings(QStringLiteral("{\\rtf1\\ansi %1\\par}").arg(plain), plain);
        for (int mark : c.lost)
            lines.removeAll(markOf(mark));
        TOldCategory old;
        QString fault;
        ASSERT_TRUE(parseOldCategory(lines, old, fault)) << fault.toStdString();
        EXPECT_EQ(convertedTexts(old), c.texts);
    }
}

// Every design value: the category design is applied wherever it loses nothing; a page whose text it
// would hide gets a design that shows it.
TEST(OldCategoryFile, EveryTextLandsInAStoredFieldWhateverTheDesign)
{
    struct Case {
        const char* design;
        uint8_t categoryDesign;
    };
    const Case cases[] = {{"0", 2}, {"1", 1}, {"2", 3}, {"7", 2}, {"", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.design);
        QStringList lines = withSectionTexts(oldFile(QString::fromLatin1(c.design)));
        // Text in every field and description line of the old layout.
        const int descriptionLines[]
            = {1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 20, 21, 22, 23, 24, 26, 27};
        for (int line : descriptionLines)
            lines[line] = QStringLiteral("D%1").arg(line);
        TOldCategory old;
        QString fault;
        ASSERT_TRUE(parseOldCategory(lines, old, fault));
        EXPECT_EQ(old.categoryDesign, c.categoryDesign);
        const TCategoryContent content = convertOldCategory(old, QStringLiteral("name"));
        ASSERT_EQ(content.pages.size(), 6u);

        QStringList stored;
        for (const TCategoryPage& page : content.pages) {
            const int shown = getFieldNumberByPageDesign(page.designCode);
            ASSERT_LE(int(page.fields.size()), shown);
            for (const TCategoryField& field : page.fields) {
                EXPECT_TRUE(field.visible);
                if (field.descriptionVisible && !field.descriptionText.isEmpty())
                    stored << field.descriptionText;
                if (!field.isEmpty)
                    stored << fieldText(field).trimmed();
            }
        }
        for (int line : descriptionLines)
            EXPECT_TRUE(stored.contains(QStringLiteral("D%1").arg(line))) << line;
        for (int s = 1; s <= OLD_SECTION_COUNT; ++s)
            EXPECT_TRUE(stored.contains(QStringLiteral("S%1").arg(s))) << s;
        // Page 2 has one field in every design value: the category design's own page design stays.
        EXPECT_EQ(content.pages[1].designCode, getCategoryDesignPages(c.categoryDesign)[1]);
    }
}

TEST(OldCategoryFile, SectionsKeepTheirBytesAndOldFilesGetTheBlankBeforeDoubleBackslashes)
{
    QStringList lines = oldFile(QStringLiteral("0"));
    lines[1] = QStringLiteral("\\\\server");
    lines.insert(lines.indexOf(QStringLiteral("____1")), platform::fromAnsi("{\\rtf1\\ansi K\xe4se \\'e4\\par"));
    lines.insert(lines.indexOf(QStringLiteral("____1")), QStringLiteral("}"));
    lines.insert(lines.indexOf(QStringLiteral("____2")), QStringLiteral("\\\\share"));

    TOldCategory old;
    QString fault;
    ASSERT_TRUE(parseOldCategory(lines, old, fault));
    EXPECT_EQ(old.pages[0].sections[0], QByteArray("{\\rtf1\\ansi K\xe4se \\'e4\\par\r\n}\r\n"));
    EXPECT_EQ(old.pages[0].descriptions[0], "\\\\server");
    EXPECT_EQ(plainTextOfRtf(old.pages[0].sections[0]).trimmed(), QStringLiteral("K\u00e4se \u00e4"));

    // Without "CV" in line 34 the old program wrote lines that begin with two backslashes one blank short.
    lines[34] = QStringLiteral("cv");
    ASSERT_TRUE(parseOldCategory(lines, old, fault));
    EXPECT_EQ(old.pages[0].descriptions[0], " \\\\server");
    EXPECT_EQ(old.pages[0].sections[1], QByteArray(" \\\\share\r\n"));
}
