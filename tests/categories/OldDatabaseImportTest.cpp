// Converting the fixture's older database without a window: every text in the new files, the settings
// of Config.qd5, and every failure leaving the old files readable for the next run.
#include "common/OldDatabaseFixture.h"

#include "categories/OldCategoryFile.h"
#include "categories/OldDatabaseFiles.h"
#include "categories/OldDatabaseImport.h"
#include "library/LoadSaveBackup.h"
#include "pages/DesignTables.h"
#include "platform/FileSystem.h"
#include "shared/LoadSaveColumn.h"
#include "shared/LoadSavePlugins.h"
#include "shell/ColumnFiles.h"

#include <map>

using platform::FileOp;

namespace {

// Joins the RTF lines with CRLF and converts them to ANSI bytes before extracting plain text, the
// same way the old sections are read. An empty field gives an empty string without any parsing.
QString textOf(const TCategoryField& field)
{
    QString rtf;
    for (const QString& line : field.rtfLines)
        rtf += line + QStringLiteral("\r\n");
    return field.isEmpty ? QString() : plainTextOfRtf(platform::toAnsi(rtf));
}

// Used by the conversion for category names; the spot checks find "Category 1" inside the written
// file.
QString nameOf(int number)
{
    return QStringLiteral("Category %1").arg(number);
}

// Keys the outcomes by category number, so whole runs can be compared regardless of their order. A
// repeated number would keep its last outcome.
std::map<int, TOldCategoryResult> results(const TOldCategoriesConversion& conversion)
{
    std::map<int, TOldCategoryResult> found;
    for (const TOldCategoryOutcome& outcome : conversion.outcomes)
        found[outcome.number] = outcome.result;
    return found;
}

using R = TOldCategoryResult;

struct OldDatabaseImport : OldDatabaseFolder {
    TOldCategoriesConversion convert() { return convertOldCategories(data(), nameOf); }

    // Every title, description, tab caption and section of the old file stands in the new one, on the
    // page that the old tab order showed at each tab.
    void expectEveryTextKept(const QString& oldName, int number, const std::array<int, 6>& tabToPage)
    {
        SCOPED_TRACE(oldName.toStdString());
        QStringList lines;
        // Reads the fixture's own copy, not the one in data(), because the converted file there
        // has already been renamed aside.
        ASSERT_TRUE(platform::readAnsiLines(oldDatabaseFixture() + oldName, lines));
        TOldCategory old;
        QString fault;
        ASSERT_TRUE(parseOldCategory(lines, old, fault));
        // The new name comes from the number in steps of twenty. 1 gives 01-01, 3 gives 01-03, 20
        // gives 01-20, 21 gives 02-01, 40 gives 02-20 and 60 gives 03-20, as the file list below
        // shows.
        const TCategoryContent converted = category(getCategoryFilenameFromIndex1to60(number));
        ASSERT_EQ(converted.pages.size(), 6u);
        for (int tab = 0; tab < 6; ++tab) {
            const TCategoryPage& page = converted.pages[size_t(tab)];
            // With the order {1, 0, 2, 3, 4, 5}, tab 0 is compared against old page 1 and tab 1
            // against old page 0.
            const TOldCategory::Page& source = old.pages[size_t(tabToPage[size_t(tab)])];
            // Captions follow the tab position, not the old page shown there.
            EXPECT_EQ(page.tabName, QStringLiteral("Tab %1").arg(tab + 1));
            EXPECT_EQ(page.titleText, source.title);
            // The bound is the old page's field count. A new page may have more fields, but
            // ASSERT_LT stops the check if it has fewer.
            for (int k = 0; k < OLD_FIELDS_PER_PAGE[size_t(tabToPage[size_t(tab)])]; ++k) {
                SCOPED_TRACE(testing::Message() << "tab " << tab << " field " << k + 1);
                ASSERT_LT(k, int(page.fields.size()));
                const TCategoryField& field = page.fields[size_t(k)];
                // Plain text is compared, so the RTF may be written differently as long as the
                // text is the same.
                EXPECT_EQ(textOf(field).trimmed(), plainTextOfRtf(source.sections[size_t(k)]).trimmed());
                // Only descriptions that had text must be shown; empty ones may stay hidden.
                if (!source.descriptions[size_t(k)].isEmpty()) {
                    EXPECT_TRUE(field.descriptionVisible);
                    EXPECT_EQ(field.descriptionText, source.descriptions[size_t(k)]);
                }
            }
        }
    }
};

} // namespace

TEST_F(OldDatabaseImport, ConvertsEveryCategoryKeepingEveryTextAndPutsTheOldFilesAside)
{
    const TOldCategoriesConversion conversion = convert();
    // The fixture holds categories 1, 3, 20, 21, 40 and 60, and all of them convert.
    EXPECT_EQ(results(conversion),
        (std::map<int, R>{{1, R::CONVERTED}, {3, R::CONVERTED}, {20, R::CONVERTED}, {21, R::CONVERTED},
            {40, R::CONVERTED}, {60, R::CONVERTED}}));
    EXPECT_FALSE(conversion.stopped);
    // complete() turns false once any category is refused, as the damaged-file test shows.
    EXPECT_TRUE(conversion.complete());

    const std::array<int, 6> identity{0, 1, 2, 3, 4, 5};
    // Category 1's old tab order swaps its first two pages.
    expectEveryTextKept(QStringLiteral("01 Site.QD5"), 1, {1, 0, 2, 3, 4, 5});
    expectEveryTextKept(QStringLiteral("03 site.qd5"), 3, identity);
    expectEveryTextKept(QStringLiteral("20 Site.QD5"), 20, identity);
    expectEveryTextKept(QStringLiteral("21 Site.QD5"), 21, identity);
    expectEveryTextKept(QStringLiteral("40 Site.QD5"), 40, identity);
    expectEveryTextKept(QStringLiteral("60 Site.QD5"), 60, identity); // its mark "____5" is lost

    // Spot checks that do not go through the old reader.
    const TCategoryContent first = category(QStringLiteral("01-01-Category.cvw"));
    // Tab 1 of category 1 shows old page 2, so its first field holds section S1-2-1.
    EXPECT_EQ(textOf(first.pages[0].fields[0]).trimmed(), "S1-2-1"); // tab 1 showed page 2
    // The umlaut comes through the ANSI bytes unchanged.
    EXPECT_EQ(textOf(first.pages[1].fields[1]).trimmed(), QStringLiteral("S1-1-2 K\u00e4se"));
    EXPECT_EQ(textOf(first.pages[2].fields[2]).trimmed(), QStringLiteral("S1-3-3 K\u00e4se"));
    // A plain-text section keeps its line break.
    EXPECT_EQ(textOf(first.pages[5].fields[2]).trimmed(), "S1-6-3 plain text\nsecond line");
    // Category 3's old file gets the blank before a leading double backslash.
    EXPECT_EQ(category(QStringLiteral("01-03-Category.cvw")).pages[0].fields[0].descriptionText, " \\\\D3-1-1");
    EXPECT_TRUE(read(QStringLiteral("01-01-Category.cvw")).contains("Category 1"));

    // The category design of the file where it keeps everything, the old layout where it would hide text.
    const TCategoryContent oneField = category(getCategoryFilenameFromIndex1to60(20));
    // Category 20's second page keeps ONE_FIELD, while its first page takes category design 2's
    // page design.
    EXPECT_EQ(oneField.pages[1].designCode, ONE_FIELD);
    EXPECT_EQ(oneField.pages[0].designCode, getCategoryDesignPages(2)[0]);
    EXPECT_EQ(category(getCategoryFilenameFromIndex1to60(40)).pages[0].designCode, getCategoryDesignPages(2)[0]);

    const TCategoryContent sixty = category(getCategoryFilenameFromIndex1to60(60));
    // Despite the lost mark, page 1 field 5 and page 2 field 1 each hold their own section.
    EXPECT_EQ(textOf(sixty.pages[0].fields[4]).trimmed(), "S60-1-5");
    EXPECT_EQ(textOf(sixty.pages[1].fields[0]).trimmed(), "S60-2-1");

    // Each old file is renamed with the "-deprecated-" prefix and keeps its letter case.
    // Config.qd5 stays, because the category run does not touch it.
    EXPECT_EQ(files(),
        (QStringList{"-deprecated-01 Site.QD5", "-deprecated-03 site.qd5", "-deprecated-20 Site.QD5",
            "-deprecated-21 Site.QD5", "-deprecated-40 Site.QD5", "-deprecated-60 Site.QD5", "01-01-Category.cvw",
            "01-03-Category.cvw", "01-20-Category.cvw", "02-01-Category.cvw", "02-20-Category.cvw",
            "03-20-Category.cvw", "Config.qd5"}));
    // The renamed old file keeps its bytes.
    EXPECT_EQ(read(QStringLiteral("-deprecated-01 Site.QD5")), fixture(QStringLiteral("01 Site.QD5")));
}

// A file that no later run could convert either is set aside once, unchanged, and named to the user; the
// next run finds nothing to ask about. Only when it cannot be renamed does it keep its name.
TEST_F(OldDatabaseImport, RefusedFilesAreSetAsideOnceAndNoLongerHoldTheStart)
{
    write(QStringLiteral("59 Site.QD5"), "too short\r\n");
    const TOldCategoriesConversion conversion = convert();
    EXPECT_EQ(results(conversion).at(59), R::DAMAGED);
    EXPECT_EQ(results(conversion).at(60), R::CONVERTED);
    EXPECT_FALSE(conversion.complete());
    // A refused file gets the "-not-converted-" prefix and its bytes are unchanged.
    EXPECT_EQ(read(QStringLiteral("-not-converted-59 Site.QD5")), "too short\r\n");
    EXPECT_FALSE(oldCategoryFilesPresent(data()));
    // The prefixed file is no longer found, so a second run has nothing to convert.
    EXPECT_TRUE(convert().outcomes.empty());
    const QString report = oldCategoriesReport(conversion, data());
    EXPECT_TRUE(report.contains(QStringLiteral("Category 59: the file is damaged (the file is too short); its old file "
                                               "is kept unchanged as \"%1-not-converted-59 Site.QD5\".")
                                    .arg(data())))
        << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("Category 60")));
    EXPECT_FALSE(report.contains(QStringLiteral("tries again")));

    refill();
    write(QStringLiteral("59 Site.QD5"), "too short\r\n");
    // The damaged file cannot be renamed in this run.
    platform::injectFileFault(FileOp::Rename, QStringLiteral("59 Site.QD5"), 1);
    const TOldCategoriesConversion unrenamed = convert();
    EXPECT_EQ(results(unrenamed).at(59), R::DAMAGED);
    EXPECT_EQ(read(QStringLiteral("59 Site.QD5")), "too short\r\n");
    EXPECT_TRUE(oldCategoriesReport(unrenamed, data())
                    .contains(QStringLiteral("Category 59: the file is damaged (the file is too short), and it could "
                                             "not be renamed; its old file keeps the name \"59 Site.QD5\".\r\n"
                                             "Corvellum tries again")));
    // The file is still under its old name, so the next run finds it and refuses it again. This
    // time the rename succeeds, as the following check shows.
    EXPECT_EQ(results(convert()), (std::map<int, R>{{59, R::DAMAGED}}));
    EXPECT_TRUE(QFile::exists(data() + "-not-converted-59 Site.QD5"));
}

TEST_F(OldDatabaseImport, EachFailureKeepsTheOldFilesAndTheNextRunFinishes)
{
    struct Case {
        const char* name;
        FileOp op;
        const char* pattern;
        R third;          // what happens to category 3
        bool newFileKept; // 01-03-Category.cvw holds the conversion after the failure
    };
    // Every case fails on category 3, the second in order. The run stops there, so 20, 21, 40 and
    // 60 are never reached and keep their old files.
    const Case cases[] = {
        {"unreadable old file", FileOp::Read, "03 site.qd5", R::FAILED, false},
        {"category file not created", FileOp::Create, "01-03-Category.cvw", R::FAILED, false},
        {"category file not read back", FileOp::Read, "01-03-Category.cvw", R::FAILED, true},
        {"rename refused", FileOp::Rename, "03 site.qd5", R::FAILED, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        refill();
        platform::injectFileFault(c.op, QString::fromLatin1(c.pattern), 1);
        const TOldCategoriesConversion first = convert();
        EXPECT_TRUE(first.stopped);
        EXPECT_EQ(results(first),
            (std::map<int, R>{{1, R::CONVERTED}, {3, c.third}, {20, R::NOT_REACHED}, {21, R::NOT_REACHED},
                {40, R::NOT_REACHED}, {60, R::NOT_REACHED}}));
        // Every old file but the converted one is still under its name, byte for byte.
        for (const char* name : {"03 site.qd5", "20 Site.QD5", "21 Site.QD5", "40 Site.QD5", "60 Site.QD5"})
            EXPECT_EQ(read(QString::fromLatin1(name)), fixture(QString::fromLatin1(name))) << name;
        // The new file stays only when the failure comes after it was written: on reading it back
        // or on renaming the old file.
        EXPECT_EQ(QFile::exists(data() + "01-03-Category.cvw"), c.newFileKept);
        EXPECT_FALSE(QFile::exists(data() + "01-20-Category.cvw"));
        EXPECT_TRUE(oldCategoriesReport(first, data()).contains(QStringLiteral("Category 3: ")));
        EXPECT_TRUE(oldCategoriesReport(first, data())
                        .contains(QStringLiteral("Category 20: the conversion stopped before it")));

        // The second run has no fault. Category 1 no longer appears because its old file was
        // already put aside, and category 3 converts in full.
        const TOldCategoriesConversion second = convert();
        EXPECT_EQ(results(second),
            (std::map<int, R>{{3, R::CONVERTED}, {20, R::CONVERTED}, {21, R::CONVERTED}, {40, R::CONVERTED},
                {60, R::CONVERTED}}));
        expectEveryTextKept(QStringLiteral("03 site.qd5"), 3, {0, 1, 2, 3, 4, 5});
        EXPECT_FALSE(QFile::exists(data() + "03 site.qd5"));
        EXPECT_TRUE(QFile::exists(data() + "-deprecated-03 site.qd5"));
    }
}

TEST_F(OldDatabaseImport, CategoriesThatHoldNotesAreNeverOverwritten)
{
    // An existing file with notes makes the category IN_USE, and the file is left as it was.
    write(QStringLiteral("01-01-Category.cvw"), "<?xml version=\"1.0\"?>\r\n<CorvellumCategory>\r\nnotes\r\n");
    // Even an empty existing file counts as in use.
    write(QStringLiteral("01-03-Category.cvw"), "");
    // The "-deprecated-" name is already taken, so category 20's old file goes to
    // "-deprecated-2-20 Site.QD5", and the file that was there stays unchanged.
    write(QStringLiteral("-deprecated-20 Site.QD5"), "left by an earlier conversion");
    const TOldCategoriesConversion conversion = convert();
    EXPECT_EQ(results(conversion),
        (std::map<int, R>{{1, R::IN_USE}, {3, R::IN_USE}, {20, R::CONVERTED}, {21, R::CONVERTED}, {40, R::CONVERTED},
            {60, R::CONVERTED}}));
    EXPECT_EQ(read(QStringLiteral("01-01-Category.cvw")),
        "<?xml version=\"1.0\"?>\r\n<CorvellumCategory>\r\nnotes\r\n");
    // Set aside, unchanged: a later run would meet the same notes.
    EXPECT_EQ(read(QStringLiteral("-not-converted-01 Site.QD5")), fixture(QStringLiteral("01 Site.QD5")));
    EXPECT_EQ(read(QStringLiteral("-not-converted-03 site.qd5")), fixture(QStringLiteral("03 site.qd5")));
    EXPECT_EQ(read(QStringLiteral("-deprecated-20 Site.QD5")), "left by an earlier conversion");
    EXPECT_TRUE(QFile::exists(data() + "-deprecated-2-20 Site.QD5"));
    EXPECT_TRUE(
        oldCategoriesReport(conversion, data())
            .contains(QStringLiteral("Category 1: the category already holds other notes in 01-01-Category.cvw; "
                                     "its old file is kept unchanged as \"%1-not-converted-01 Site.QD5\".")
                          .arg(data())));
}

TEST_F(OldDatabaseImport, ConfigFillsTheMissingSettingsFilesAndIsPutAsideOnlyAfterwards)
{
    const TColumn existing = defaultColumn(2);
    // An existing Column2.xml must survive the config conversion.
    ASSERT_EQ(saveColumn(existing, data() + "Column2.xml", true), 0);

    TOldConfigConversion conversion = convertOldConfig(data(), true);
    ASSERT_TRUE(conversion.written) << conversion.fault.toStdString();
    const TColumn first = loadColumn(data() + "Column1.xml");
    // The category name from Config.qd5 keeps its umlaut.
    EXPECT_EQ(first.columnCategories[0].categoryName, QStringLiteral("K\u00e4se"));
    EXPECT_EQ(first.columnCategories[19].categoryName, "C1-B20");
    EXPECT_EQ(loadColumn(data() + "Column2.xml"), existing);
    EXPECT_EQ(loadColumn(data() + "Column3.xml").columnCategories[4].categoryName, "C3-B05");
    const TPluginList plugins = loadPluginList(data() + "Plugins.xml");
    EXPECT_EQ(plugins.pluginList[0], (TPlugin{"Plugin 1", "C:\\Programs\\tool1.exe", "0"}));
    EXPECT_EQ(plugins.pluginList[9], (TPlugin{"Plugin 10", "C:\\Programs\\tool10.exe", "-x10"}));
    const TBackupInfo backup = loadBackupInfoFile(data() + "Backup.xml");
    EXPECT_EQ(backup.backupPath, "/srv/old-backup/");
    EXPECT_EQ(backup.backupLastPath, "C:\\Backup\\2009-05-01\\");
    // Config.qd5 is put aside only by the separate putAsideOldConfig call, after the new files are
    // written.
    EXPECT_TRUE(QFile::exists(data() + "Config.qd5"));
    EXPECT_TRUE(putAsideOldConfig(data(), conversion));
    EXPECT_FALSE(QFile::exists(data() + "Config.qd5"));
    EXPECT_TRUE(QFile::exists(data() + "-deprecated-Config.qd5"));
}

TEST_F(OldDatabaseImport, ConfigThatCannotBeReadOrConvertedStaysAndTheNextRunFinishes)
{
    // One fault on the read of Config.qd5, one on renaming Column2.xml and one on creating
    // Plugins.xml. Each must leave written false, a fault text, and Config.qd5 byte for byte.
    const std::pair<FileOp, const char*> faults[]
        = {{FileOp::Read, "Config.qd5"}, {FileOp::Rename, "Column2.xml"}, {FileOp::Create, "Plugins.xml"}};
    for (const auto& [op, pattern] : faults) {
        SCOPED_TRACE(pattern);
        refill();
        platform::injectFileFault(op, QString::fromLatin1(pattern));
        TOldConfigConversion conversion = convertOldConfig(data(), true);
        EXPECT_FALSE(conversion.written);
        EXPECT_FALSE(conversion.fault.isEmpty());
        EXPECT_EQ(read(QStringLiteral("Config.qd5")), fixture(QStringLiteral("Config.qd5")));
        // With the faults cleared, the next run must complete.
        platform::clearFileFaults();

        const TColumn first = loadColumn(data() + "Column1.xml");
        conversion = convertOldConfig(data(), true);
        EXPECT_TRUE(conversion.written);
        // Column1.xml may or may not have been written before the fault. If it loads, the second
        // run must keep it as it was.
        if (first.columnInternalLoadSaveState == RESULT_LOADSAVEOKAY) {
            EXPECT_EQ(loadColumn(data() + "Column1.xml"), first); // written by the first run, kept
        }
        EXPECT_EQ(loadColumn(data() + "Column2.xml").columnCategories[0].categoryName, "C2-B01");
        EXPECT_EQ(loadPluginList(data() + "Plugins.xml").pluginList[2].pluginName, "Plugin 3");
    }
    TOldConfigConversion conversion = convertOldConfig(data(), true);
    platform::injectFileFault(FileOp::Rename, QStringLiteral("Config.qd5"));
    // A failed rename reports false, and the old config stays under its name.
    EXPECT_FALSE(putAsideOldConfig(data(), conversion));
    EXPECT_TRUE(QFile::exists(data() + "Config.qd5"));
}

TEST(OldDatabaseFiles, FoundInAnyLetterCaseAndPutAsideUnderAFreeName)
{
    QTemporaryDir dir;
    const QString data = dir.path() + u'/';
    // An empty folder holds no older database.
    EXPECT_FALSE(olderDatabasePresent(data));
    // The files are a lower-case config, an upper-case category file, an already set-aside copy
    // and the out-of-range number 61.
    for (const char* name : {"config.QD5", "07 SITE.qd5", "-deprecated-07 SITE.qd5", "61 Site.QD5"}) {
        QFile file(data + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(findFileAnyCase(data, oldConfigFileName()), "config.QD5");
    EXPECT_EQ(findFileAnyCase(data, oldCategoryFileName(7)), "07 SITE.qd5");
    EXPECT_TRUE(oldCategoryFilesPresent(data));
    // "-deprecated-07 SITE.qd5" already exists, so the next free name with "-2-" is used.
    EXPECT_EQ(putAsideConvertedFile(data, QStringLiteral("07 SITE.qd5")), "-deprecated-2-07 SITE.qd5");
    EXPECT_FALSE(oldCategoryFilesPresent(data)); // "61 Site.QD5" names no category
    // Config.qd5 still counts as an older database once no category files remain.
    EXPECT_TRUE(olderDatabasePresent(data));
}
