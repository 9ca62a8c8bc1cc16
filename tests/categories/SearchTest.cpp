/*
 * Drives TSearch over a real category store in a temporary directory, through a host that records
 * loads, beeps and the column and category it is told to show. The fixture fills all 60 slots with
 * empty categories, then writes a start category into slot 1 and, where a test needs it, into
 * other slots. The search is started through the panel's boxes and buttons. The tests check where
 * a hit selects text, which categories are actually loaded, how the walk moves across columns, and
 * the panel's colours, progress bar and enabled states.
 */
#include "categories/CategoryFileWriter.h"
#include "categories/Search.h"
#include "CategoryStoreTestSupport.h"
#include "platform/AnsiText.h"
#include "platform/RichEdit.h"
#include "shell/ColumnFiles.h"

#include <QProgressBar>
#include <QToolButton>

using namespace storetest;
using platform::FileOp;
using platform::MessageAnswer;

namespace {

// One page of TWO_FIELDS_HORIZONTAL design: its first field holds the text as rich-edit RTF, and
// the second field is left default.
TCategoryContent categoryWithField(const QString& tab, const QString& text)
{
    TCategoryContent content;
    TCategoryPage& page = content.pages.emplace_back();
    page.tabName = tab;
    page.designCode = TWO_FIELDS_HORIZONTAL;
    TCategoryField& field = page.fields.emplace_back();
    platform::RichEdit rich;
    rich.setPlainText(text);
    field.rtfLines = platform::splitLines(platform::fromAnsi(rich.streamOut()));
    field.isEmpty = false;
    page.fields.emplace_back();
    return content;
}

// The category bar and the store of a copy, as the search sees them; loads and beeps are recorded.
struct TSearchHostStandIn : TSearchHost {
    // Saves, loads and paths go to this copy's store, so the copy must outlive the host.
    TCopy& copy;
    int column = 1, category = 1;
    // Each LoadCategory call appends the column and category being loaded, so a test can tell
    // which categories the search opened rather than only scanned.
    std::vector<std::pair<int, int>> loads;
    int beeps = 0;
    // Run from processEvents, which the search calls between steps, so a test can act in the
    // middle of a search, for example by quitting it.
    std::function<void()> onEvents;

    explicit TSearchHostStandIn(TCopy& c)
        : copy(c)
    {
    }

    void testColumnsTimestampAndReloadIfChanged() override { }
    void SaveCategory() override { copy.store->SaveCategory(); }
    bool saveCategoryBeforeSwitch() override { return copy.store->saveCategoryBeforeSwitch(); }
    int actualCategory() const override { return category; }
    void setActualCategory(int n) override { category = n; }
    int shownColumn() const override { return column; }
    void selectColumn(int n) override { column = n; }
    void layoutCategoryButtons() override { }
    void LoadCategory() override
    {
        loads.emplace_back(column, category);
        copy.store->LoadCategory();
    }
    QString categoryFileAndPath() const override { return copy.store->getCategoryFileAndPath(); }
    // The path is the store's data path plus the file name of the linear slot for this column and
    // button, the same name writeFile uses.
    QString categoryFileAndPath(int col, int n) const override
    {
        return copy.store->dataPath + getCategoryFilenameFromIndex1to60(linearCategoryNumber(col, n));
    }
    QString categoryName() const override { return QString(); }
    void processEvents() override
    {
        if (onEvents)
            onEvents();
    }
    void beep() override { ++beeps; }
    QRect toolBarSearchPanelRect() const override { return QRect(); }
};

// The shown category in column 1, button 1; every other category file is stored empty unless a test
// writes or removes it.
struct SearchTest : StoreTest {
    std::unique_ptr<TCopy> c;
    std::unique_ptr<TSearchHostStandIn> host;
    std::unique_ptr<TSearch> search;

    // Every slot starts as an empty category, so the walk finds a readable file at each position.
    // currentAddress reads the host's column and category, so the store and the host agree on
    // which file is shown.
    void SetUp() override
    {
        StoreTest::SetUp();
        for (int i = 1; i <= 60; ++i)
            writeFile(i, emptyCategoryFile());
        c = copy();
        host = std::make_unique<TSearchHostStandIn>(*c);
        c->currentAddress = [this] { return TCategoryAddress{host->column, host->category}; };
        search = std::make_unique<TSearch>(*host, &c->form, *c->pages, c->state);
    }
    // Released in reverse order: the search refers to the host and to the copy's form, pages and
    // state, and the host refers to the copy.
    void TearDown() override
    {
        search.reset();
        host.reset();
        c.reset();
        StoreTest::TearDown();
    }

    void writeFile(int linear, const QByteArray& bytes)
    {
        QFile file(dir.filePath(getCategoryFilenameFromIndex1to60(linear)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Writes the content to slot 1, loads it through the store and selects the first tab. This
    // load is not one the search made, so the record is cleared afterwards.
    void showStart(const TCategoryContent& content)
    {
        writeFile(1, writeCategoryFile(content));
        c->store->LoadCategory();
        c->pages->selectTab(0);
        host->loads.clear();
    }
    // Sets the main box's text and presses start, as a user would.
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

    // In "a needle and a needle" the first match starts at 2. A second press continues in the same
    // field and selects the second one at 15, six characters long.
    searchFor(QStringLiteral("NEEDLE"));
    EXPECT_EQ(search->searchState(), TSearchState::Found);
    EXPECT_EQ(field->selStart(), 2);
    EXPECT_EQ(search->panel().boxesFontColor(), SEARCH_FONT_FOUND);
    search->StartSearchClick();
    EXPECT_EQ(field->selStart(), 15);
    EXPECT_EQ(field->selLength(), 6);

    // No further hit anywhere: all other categories are scanned, none is loaded, the start one is shown again.
    search->StartSearchClick();
    EXPECT_EQ(search->searchState(), TSearchState::Idle);
    EXPECT_EQ(host->loads, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(host->column, 1);
    EXPECT_EQ(c->pages->selectedTab(), 0);
    EXPECT_EQ(host->beeps, 1);
    EXPECT_EQ(search->panel().boxesFontColor(), SEARCH_FONT_NOT_FOUND);
    // The bar ends at 100 but is hidden once the walk is over.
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
    // With slot 3's file gone it counts as a possible hit, so it is loaded and searched even
    // though it holds nothing.
    QFile::remove(dir.filePath(getCategoryFilenameFromIndex1to60(3)));
    writeFile(24, writeCategoryFile(categoryWithField(QStringLiteral("Other"), QStringLiteral("Needle first"))));

    searchFor(QStringLiteral("needle"));
    EXPECT_EQ(search->searchState(), TSearchState::Found);
    // Slot 24 is column 2, button 4. The empty slots in between are scanned but never loaded.
    EXPECT_EQ(host->loads, (std::vector<std::pair<int, int>>{{1, 3}, {2, 4}}));
    EXPECT_EQ(host->column, 2);
    EXPECT_EQ(host->category, 4);
    TTextFieldControl* field = c->field(1, 1);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->selStart(), 0);
    EXPECT_EQ(field->selText(), QStringLiteral("Needle"));
}

// An edit after a hit that cannot be saved keeps its category shown: the search ends there.
TEST_F(SearchTest, RefusedSaveBeforeTheNextCategoryKeepsTheShownOne)
{
    showStart(categoryWithField(QStringLiteral("Start"), QStringLiteral("needle")));
    writeFile(2, writeCategoryFile(categoryWithField(QStringLiteral("Other"), QStringLiteral("needle"))));
    searchFor(QStringLiteral("needle"));
    ASSERT_EQ(search->searchState(), TSearchState::Found);
    TTextFieldControl* field = c->field(1, 1);
    field->setFocus();
    typeText(field, QStringLiteral(" edited"));
    ASSERT_TRUE(c->store->categoryChanged);

    // Writes to the start file's temporary copies fail, so the save before leaving the category
    // fails, and the message box that follows is answered No.
    platform::injectFileFault(FileOp::Write, QStringLiteral("01-01-Category.cvw_*"));
    boxes.answerNext(MessageAnswer::NO);
    search->StartSearchClick();
    // The search ends Idle with nothing loaded and no beep. The edit stays in the field and the
    // category stays marked as changed.
    EXPECT_EQ(search->searchState(), TSearchState::Idle);
    EXPECT_TRUE(host->loads.empty());
    EXPECT_EQ(host->column, 1);
    EXPECT_EQ(host->category, 1);
    EXPECT_TRUE(c->field(1, 1)->toPlainText().endsWith(u"edited"));
    EXPECT_TRUE(c->store->categoryChanged);
    EXPECT_EQ(host->beeps, 0);
}

TEST_F(SearchTest, SearchBoxesMirrorEnableAndAStopEndsTheSearch)
{
    showStart(categoryWithField(QStringLiteral("Start"), QStringLiteral("hay")));
    TSearchPanel& panel = search->panel();
    bool findEnabled = false;
    QObject::connect(search.get(), &TSearch::findEnabledChanged, [&](bool on) { findEnabled = on; });

    // Text set in either box is copied into the other. The start image and the find signal are
    // enabled only while the text is not empty.
    panel.edtSearchBoxInBar->setText(QStringLiteral("abc"));
    EXPECT_EQ(panel.edtSearchBox->text(), QStringLiteral("abc"));
    EXPECT_TRUE(panel.JvImageStartSearch->isEnabled());
    EXPECT_TRUE(findEnabled);
    panel.edtSearchBox->clear();
    EXPECT_TRUE(panel.edtSearchBoxInBar->text().isEmpty());
    EXPECT_FALSE(panel.JvImageStartSearch->isEnabled());
    EXPECT_FALSE(findEnabled);

    // An empty search looks for one blank; a stop between steps ends it without the not-found signs.
    host->onEvents = [&] { search->JvImageQuitSearchClick(); };
    search->StartSearchClick();
    EXPECT_EQ(panel.edtSearchBox->text(), QStringLiteral(" "));
    EXPECT_EQ(panel.edtSearchBoxInBar->text(), QStringLiteral(" "));
    EXPECT_EQ(search->searchState(), TSearchState::Idle);
    EXPECT_EQ(host->beeps, 0);
    EXPECT_TRUE(host->loads.empty());

    // Enter in a box starts the search; a change of the text resets a shown hit.
    host->onEvents = nullptr;
    panel.edtSearchBox->setText(QStringLiteral("hay"));
    // Return in the bar's box starts a search for the text set through the main box.
    sendKey(panel.edtSearchBoxInBar, Qt::Key_Return);
    EXPECT_EQ(search->searchState(), TSearchState::Found);
    // Changing the text after a hit puts the state back to Idle and the boxes' font back to black.
    panel.edtSearchBoxInBar->setText(QStringLiteral("ha"));
    EXPECT_EQ(search->searchState(), TSearchState::Idle);
    EXPECT_EQ(panel.boxesFontColor(), SEARCH_FONT_BLACK);
}
