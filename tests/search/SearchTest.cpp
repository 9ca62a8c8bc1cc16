/*
 * Tests the text search over category files by driving TSearch through its hooks, which the
 * fixture points at its own column and category numbers, a list of loads, a beep counter and an
 * optional callback run whenever the search lets events through. Each test first shows category 1
 * of column 1 with showStart and then starts searches with searchFor or StartSearchClick. It then
 * checks the selected text in a field, the selected tab, the colours of the search boxes and which
 * categories were loaded. The fixture writes all 60 category files empty, so only files a test
 * writes or removes can change the result.
 */
#include "categories/CategoryFileWriter.h"
#include "categories/Search.h"
#include "categorystore/CategoryStoreTestSupport.h"
#include "platform/AnsiText.h"
#include "platform/RichEdit.h"
#include "shell/ColumnFiles.h"

#include <QProgressBar>
#include <QToolButton>

using namespace storetest;

namespace {

// Builds a one-page category whose first field holds the text and whose second field stays empty,
// the two fields the TWO_FIELDS_HORIZONTAL design shows.
TCategoryContent categoryWithField(const QString& tab, const QString& text)
{
    TCategoryContent content;
    TCategoryPage& page = content.pages.emplace_back();
    page.tabName = tab;
    page.designCode = TWO_FIELDS_HORIZONTAL;
    TCategoryField& field = page.fields.emplace_back();
    platform::RichEdit rich;
    rich.setPlainText(text);
    // The plain text goes through a rich edit and its streamed ANSI output is split into lines, so
    // the field holds the same kind of lines a saved field does.
    field.rtfLines = platform::splitLines(platform::fromAnsi(rich.streamOut()));
    field.isEmpty = false;
    page.fields.emplace_back();
    return content;
}

// The shown category in column 1, button 1; every other category file is stored empty unless a test
// writes or removes it.
struct SearchTest : StoreTest {
    std::unique_ptr<TCopy> c;
    std::unique_ptr<TSearch> search;
    int column = 1, category = 1;
    // Address (column, category) of each load done through the hook, in order; showStart clears it
    // so only loads made by the search are kept.
    std::vector<std::pair<int, int>> loads;
    int beeps = 0;
    // Run from the processEvents hook when set, so a test can act between search steps.
    std::function<void()> onEvents;

    void SetUp() override
    {
        StoreTest::SetUp();
        for (int i = 1; i <= 60; ++i)
            writeFile(i, emptyCategoryFile());
        c = copy();
        c->currentAddress = [this] { return TCategoryAddress{column, category}; };
        search = std::make_unique<TSearch>(&c->form, *c->pages, c->state);
        TSearchHooks& h = search->hooks;
        h.actualCategory = [this] { return category; };
        h.setActualCategory = [this](int n) { category = n; };
        h.shownColumn = [this] { return column; };
        h.selectColumn = [this](int n) { column = n; };
        // Records the address before loading, which lets tests see which categories the search
        // really opened.
        h.LoadCategory = [this] {
            loads.emplace_back(column, category);
            c->store->LoadCategory();
        };
        h.SaveCategory = [this] { c->store->SaveCategory(); };
        h.categoryFileAndPath = [this] { return c->store->getCategoryFileAndPath(); };
        h.beep = [this] { ++beeps; };
        h.processEvents = [this] { if (onEvents) onEvents(); };
        h.windowVisible = [] { return false; };
    }
    void TearDown() override
    {
        // The search is released first because it was built with the form and pages reached
        // through c.
        search.reset();
        c.reset();
        StoreTest::TearDown();
    }

    void writeFile(int linear, const QByteArray& bytes)
    {
        QFile file(dir.filePath(getCategoryFilenameFromIndex1to60(linear)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void showStart(const TCategoryContent& content)
    {
        // File 1 is column 1, category 1, the address the fixture starts on; loads from setting up
        // the start are cleared afterwards.
        writeFile(1, writeCategoryFile(content));
        c->store->LoadCategory();
        c->pages->selectTab(0);
        loads.clear();
    }
    void searchFor(const QString& text)
    {
        search->panel().edtSearchBox->setText(text);
        search->StartSearchClick();
    }
};

} // namespace

TEST_F(SearchTest, ContinuesInTheSameFieldThenEndsRedInTheStartCategory)
{
    TCategoryContent start = categoryWithField(QStringLiteral("First"), QStringLiteral("a needle and a needle"));
    start.pages.push_back(categoryWithField(QStringLiteral("Haystack"), QStringLiteral("nothing")).pages[0]);
    showStart(start);
    TTextFieldControl* field = c->field(1, 1);
    ASSERT_NE(field, nullptr);

    searchFor(QStringLiteral("NEEDLE"));
    EXPECT_EQ(search->searchState(), TSearchState::Found);
    // In "a needle and a needle" the match ignores case and starts at index 2; the next click
    // finds the second one at 15 in the same field, six characters long.
    EXPECT_EQ(field->selStart(), 2);
    EXPECT_EQ(search->panel().boxesFontColor(), SEARCH_FONT_FOUND);
    search->StartSearchClick();
    EXPECT_EQ(field->selStart(), 15);
    EXPECT_EQ(field->selLength(), 6);

    // No further hit anywhere: all other categories are scanned, none is loaded, the start one is shown again.
    search->StartSearchClick();
    EXPECT_EQ(search->searchState(), TSearchState::Idle);
    // The only load is the start category coming back; the empty files were scanned without being
    // loaded.
    EXPECT_EQ(loads, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(column, 1);
    EXPECT_EQ(c->pages->selectedTab(), 0);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(search->panel().boxesFontColor(), SEARCH_FONT_NOT_FOUND);
    EXPECT_EQ(search->panel().ggpProgressBar->value(), 100);
    EXPECT_TRUE(search->panel().ggpProgressBar->isHidden());

    // A page whose name holds the text is a hit on entering it.
    searchFor(QStringLiteral("stack"));
    EXPECT_EQ(search->searchState(), TSearchState::Found);
    EXPECT_EQ(c->pages->selectedTab(), 1);
}

TEST_F(SearchTest, SkipsEmptyCategoriesLoadsMissingOnesAndSwitchesColumns)
{
    showStart(categoryWithField(QStringLiteral("Start"), QStringLiteral("hay")));
    QFile::remove(dir.filePath(getCategoryFilenameFromIndex1to60(3)));
    writeFile(24, writeCategoryFile(categoryWithField(QStringLiteral("Other"), QStringLiteral("Needle first"))));

    searchFor(QStringLiteral("needle"));
    EXPECT_EQ(search->searchState(), TSearchState::Found);
    // File 3 is missing, so it is loaded on the way; file 24 is column 2, category 4 (24 = 20 +
    // 4), where the hit is and where the search stays.
    EXPECT_EQ(loads, (std::vector<std::pair<int, int>>{{1, 3}, {2, 4}}));
    EXPECT_EQ(column, 2);
    EXPECT_EQ(category, 4);
    TTextFieldControl* field = c->field(1, 1);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->selStart(), 0);
    EXPECT_EQ(field->selText(), QStringLiteral("Needle"));
}

TEST_F(SearchTest, SearchBoxesMirrorEnableAndAStopEndsTheSearch)
{
    showStart(categoryWithField(QStringLiteral("Start"), QStringLiteral("hay")));
    TSearchPanel& panel = search->panel();
    bool findEnabled = false;
    // Replaces the hook so the test can see which state the search gives the find button.
    search->hooks.enableFindButton = [&](bool on) { findEnabled = on; };

    panel.edtSearchBoxInBar->setText(QStringLiteral("abc"));
    EXPECT_EQ(panel.edtSearchBox->text(), QStringLiteral("abc"));
    // Text typed in either box is copied to the other, and the start and find buttons are enabled
    // only while there is text.
    EXPECT_TRUE(panel.JvImageStartSearch->isEnabled());
    EXPECT_TRUE(findEnabled);
    panel.edtSearchBox->clear();
    EXPECT_TRUE(panel.edtSearchBoxInBar->text().isEmpty());
    EXPECT_FALSE(panel.JvImageStartSearch->isEnabled());
    EXPECT_FALSE(findEnabled);

    // An empty search looks for one blank; a stop between steps ends it without the not-found signs.
    onEvents = [&] { search->JvImageQuitSearchClick(); };
    search->StartSearchClick();
    EXPECT_EQ(panel.edtSearchBox->text(), QStringLiteral(" "));
    EXPECT_EQ(panel.edtSearchBoxInBar->text(), QStringLiteral(" "));
    EXPECT_EQ(search->searchState(), TSearchState::Idle);
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(loads.empty());

    // Enter in a box starts the search; a change of the text resets a shown hit.
    onEvents = nullptr;
    panel.edtSearchBox->setText(QStringLiteral("hay"));
    // Return in the bar box starts a search just as the start click does.
    sendKey(panel.edtSearchBoxInBar, Qt::Key_Return);
    EXPECT_EQ(search->searchState(), TSearchState::Found);
    panel.edtSearchBoxInBar->setText(QStringLiteral("ha"));
    EXPECT_EQ(search->searchState(), TSearchState::Idle);
    EXPECT_EQ(panel.boxesFontColor(), SEARCH_FONT_BLACK);
}
