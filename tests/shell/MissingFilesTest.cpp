/*
 * Tests completeAllMissingFiles on a fresh data folder from DataFolderTest, which must give every
 * absent category index 1 to 60 a file with a fixed empty-category body and write any missing
 * default column files. It reports each new column to a callback with its number. Existing files
 * must stay byte for byte, and a call after a completed run does nothing. A failed file must end
 * the category loop without leaving .tmp files, and the next call must then finish the work.
 */
#include "common/FirstStartTestSupport.h"
#include "shell/ColumnFiles.h"
#include "shell/MissingFiles.h"
#include "shell/Trace.h"

using platform::FileOp;

namespace {

// These are the exact bytes a new category file must hold, including the trailing lines with one
// space each, and read-back is compared byte for byte.
const QByteArray kEmptyCategoryFile = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                                      "<!-- Corvellum Category 1.0 - Do not change! -->\r\n"
                                      "<CorvellumCategory>\r\n"
                                      "<CorvellumCategoryIsEmpty> = \"TRUE\" </CorvellumCategoryIsEmpty>\r\n"
                                      "</CorvellumCategory>\r\n"
                                      " \r\n \r\n \r\n \r\n \r\n \r\n";

}

class MissingFilesTest : public DataFolderTest {
protected:
    // The callback collects each created column with its number, in creation order.
    void complete(bool& completed)
    {
        completeAllMissingFiles(data(), completed, true,
            [this](int n, const TColumn& column) { created.emplace_back(n, column); });
    }
    std::vector<std::pair<int, TColumn>> created;
};

TEST_F(MissingFilesTest, EmptyFolderGetsEveryCategoryFileAndTheDefaultColumns)
{
    bool completed = false;
    complete(completed);
    EXPECT_TRUE(completed);

    for (int index = 1; index <= 60; ++index) {
        const QString name = getCategoryFilenameFromIndex1to60(index);
        EXPECT_EQ(read(name), kEmptyCategoryFile) << name.toStdString();
    }
    // All three columns are new here, so the callback reports 1, 2 and 3 in order, and each
    // reported column must match the one loaded back from disk.
    ASSERT_EQ(created.size(), 3u);
    for (int n = 1; n <= 3; ++n) {
        const TColumn onDisk = loadColumn(data() + QStringLiteral("Column%1.xml").arg(n));
        EXPECT_EQ(onDisk.columnInternalLoadSaveState, RESULT_LOADSAVEOKAY);
        EXPECT_EQ(onDisk.columnCategories, created[size_t(n - 1)].second.columnCategories);
        EXPECT_EQ(created[size_t(n - 1)].first, n);
    }
    const auto& first = loadColumn(data() + "Column1.xml").columnCategories;
    EXPECT_EQ(first[0], (TCategory{"Tutorial", CATEGORYRED}));
    EXPECT_EQ(first[1], (TCategory{"Examples", CATEGORYNORMAL}));
    EXPECT_EQ(first[2], (TCategory{"Manual", CATEGORYNORMAL}));
    EXPECT_EQ(loadColumn(data() + "Column2.xml").columnCategories[0], (TCategory{"Column two", CATEGORYGREEN}));
    EXPECT_EQ(loadColumn(data() + "Column3.xml").columnCategories[0], (TCategory{"Column three", CATEGORYYELLOW}));
    EXPECT_EQ(entries().size(), 63); // no temporary file stays
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(MissingFilesTest, ExistingFilesStayAsTheyAreAndASecondRunDoesNothing)
{
    write("01-05-Category.cvw", "my notes\r\n");
    // An empty existing file still counts as present and is not overwritten.
    write("03-20-Category.cvw", "");
    write("Column2.xml", "my column\r\n");
    bool completed = false;
    complete(completed);

    EXPECT_EQ(read("01-05-Category.cvw"), "my notes\r\n");
    EXPECT_EQ(read("03-20-Category.cvw"), "");
    EXPECT_EQ(read("Column2.xml"), "my column\r\n");
    EXPECT_EQ(read("01-04-Category.cvw"), kEmptyCategoryFile);
    // Only Column1 and Column3 were missing, so the callback reports exactly 1 and 3.
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0].first, 1);
    EXPECT_EQ(created[1].first, 3);

    // Once per run.
    QFile::remove(data() + "01-04-Category.cvw");
    QFile::remove(data() + "Column1.xml");
    // After a completed run, files removed in the meantime are not recreated.
    complete(completed);
    EXPECT_FALSE(exists("01-04-Category.cvw"));
    EXPECT_FALSE(exists("Column1.xml"));
}

TEST_F(MissingFilesTest, AFailedFileEndsTheLoopButTheColumnsAreStillMadeAndTheNextRunFinishes)
{
    QStringList traces;
    setTraceSink([&](TTraceKind, const QString& text) { traces << text; });
    // The injected rename fault at 02-03 stops the loop there, so 02-02 exists but 02-03 and later
    // do not, completed stays false and the exception is traced, yet Column3 is still written.
    platform::injectFileFault(FileOp::Rename, "02-03-Category.cvw", 1);
    bool completed = false;
    complete(completed);
    setTraceSink({});

    EXPECT_FALSE(completed);
    EXPECT_TRUE(traces.contains("Exception in completeAllMissingFiles"));
    EXPECT_TRUE(exists("02-02-Category.cvw"));
    EXPECT_FALSE(exists("02-03-Category.cvw"));
    EXPECT_FALSE(exists("02-04-Category.cvw"));
    EXPECT_TRUE(exists("Column3.xml"));
    EXPECT_TRUE(QDir(data()).entryList({"*.tmp"}).isEmpty());

    // Because completed stayed false, this call runs again and fills in the rest, ending with the
    // same 63 entries.
    complete(completed);
    EXPECT_TRUE(completed);
    EXPECT_EQ(read("03-20-Category.cvw"), kEmptyCategoryFile);
    EXPECT_EQ(entries().size(), 63);
}
