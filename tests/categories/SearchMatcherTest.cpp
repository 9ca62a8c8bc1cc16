#include "categories/CategoryFileWriter.h"
#include "categories/SearchMatcher.h"
#include "platform/AnsiText.h"
#include "platform/RichEdit.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace {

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

bool richFind(const QByteArray& rtf, const QString& text)
{
    platform::RichEdit rich;
    rich.streamIn(rtf);
    return rich.findText(text, 0) >= 0;
}

} // namespace

TEST(SearchMatcher, ScanFindsEveryShownPartOfACategoryAndNothingHidden)
{
    const QStringList lines = linesOf(writeCategoryFile(sampleCategory()));
    const struct {
        const char* text;
        bool hit;
    } cases[] = {
        {"household", true},      // category name
        {"SHOP", true},           // page name
        {"weekly", true},         // shown title
        {"grocer", true},         // shown description
        {"apples", true},         // first character of a field's content
        {"PEARS", true},          // content, any case
        {"plain", true},          // content of a field with a hidden description
        {"hiddentitle", false},   // title line not shown
        {"quietdescription", false},
        {"zebra", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scanCategoryLinesForSearchWord(lines, QString::fromUtf8(c.text), richFind), c.hit) << c.text;
}

TEST(SearchMatcher, DamagedOrMissingFilesArePossibleHitsButEmptyOnesAreNot)
{
    EXPECT_FALSE(scanCategoryLinesForSearchWord(linesOf(emptyCategoryFile()), QStringLiteral(" "), richFind));
    EXPECT_FALSE(scanCategoryLinesForSearchWord(linesOf(newEmptyCategoryFile()), QStringLiteral(" "), richFind));

    QStringList noEnd = linesOf(writeCategoryFile(sampleCategory()));
    noEnd.removeAll(QStringLiteral("</CorvellumCategory>"));
    EXPECT_TRUE(scanCategoryLinesForSearchWord(noEnd, QStringLiteral("zebra"), richFind));

    QStringList noFirstPage = linesOf(writeCategoryFile(sampleCategory()));
    noFirstPage.removeAll(QStringLiteral("        <Page id = \"1\" >"));
    EXPECT_TRUE(scanCategoryLinesForSearchWord(noFirstPage, QStringLiteral("zebra"), richFind));

    QTemporaryDir dir;
    EXPECT_TRUE(checkCategoryFileForSearchWord(dir.filePath("missing.cvw"), QStringLiteral("zebra"), richFind));
    QFile file(dir.filePath("whole.cvw"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(writeCategoryFile(sampleCategory()));
    file.close();
    EXPECT_TRUE(checkCategoryFileForSearchWord(file.fileName(), QStringLiteral("pears"), richFind));
    EXPECT_FALSE(checkCategoryFileForSearchWord(file.fileName(), QStringLiteral("zebra"), richFind));
}

TEST(SearchMatcher, EditLineContinuesOnlyWithinTheNext255Characters)
{
    EXPECT_EQ(findInEditLine(QStringLiteral("Abc abc"), QStringLiteral("ABC"), 0), 0);
    EXPECT_EQ(findInEditLine(QStringLiteral("Abc abc"), QStringLiteral("abc"), 3), 4);
    EXPECT_EQ(findInEditLine(QStringLiteral("Abc abc"), QStringLiteral("abc"), 5), -1);
    const QString longLine = QStringLiteral("key") + QString(300, u'-') + QStringLiteral("key");
    EXPECT_EQ(findInEditLine(longLine, QStringLiteral("key"), 0), 0);
    EXPECT_EQ(findInEditLine(longLine, QStringLiteral("key"), 3), -1);
    EXPECT_EQ(findInEditLine(longLine, QStringLiteral("key"), 100), 303);
}

TEST(SearchMatcher, WalkVisitsAllOtherCategoriesOnceAndFillsTheProgressBar)
{
    TSearchPosition position{2, 7, 0};
    std::set<std::pair<int, int>> visited;
    int percent = 0, step = 0, switches = 0;
    while (true) {
        switches += advanceSearchPosition(position) ? 1 : 0;
        if (searchWalkComplete(position, 7))
            break;
        percent = nextSearchProgress(percent, step);
        EXPECT_TRUE(visited.insert({position.column, position.category}).second);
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
    TTabToPage map = identityTabToPage();
    EXPECT_EQ(notebookToTab(map, 4), 4);
    map[9] = 4;
    EXPECT_EQ(notebookToTab(map, 4), 9);
    EXPECT_EQ(notebookToTab(map, 77), 0);
}
