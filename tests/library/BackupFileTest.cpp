/*
 * Tests reading and writing the backup settings file with loadBackupInfoFile and
 * saveBackupInfoFile. The SettingsFileTest fixture supplies a temporary folder, a reference
 * Backup.xml, and helpers that swap one tag's value or line. The tests check several things:
 * defaults are written byte for byte, a write-read cycle keeps every field, and bad values are
 * clamped or replaced. They also check how damaged files set the load state, and how the backup
 * path is stored relative to the data folder and resolved again on load.
 */
#include "common/SettingsTestSupport.h"
#include "library/LoadSaveBackup.h"
#include "shared/XMLHelperLibrary.h"

#include <functional>
#include <optional>

using namespace settingstest;

namespace {

class BackupFileTest : public SettingsFileTest {
protected:
    // The reference file's lines, which the tests edit one tag at a time before loading.
    QStringList goldenLines() const { return fileLines(goldenPath(QStringLiteral("Backup.xml"))); }
    TBackupInfo loadFrom(const QStringList& lines)
    {
        // Writes the lines to Backup.xml in the temporary folder and loads that file.
        return loadBackupInfoFile(writeFile(QStringLiteral("Backup.xml"), lines));
    }
};

TEST_F(BackupFileTest, DefaultsAreWrittenByteForByte)
{
    const TBackupInfo defaults = defaultBackupInfo(QStringLiteral("/data/"));
    // A missing trailing slash is added before "Backup/" is appended: "/data" gives
    // "/data/Backup/".
    EXPECT_EQ(defaultBackupInfo(QStringLiteral("/data")).backupPath, QStringLiteral("/data/Backup/"));
    ASSERT_EQ(saveBackupInfoFile(defaults, path(QStringLiteral("Backup.xml")), false), 0);
    EXPECT_EQ(fileBytes(path(QStringLiteral("Backup.xml"))), fileBytes(goldenPath(QStringLiteral("Backup.xml"))));
    // Loading the file just written gives back exactly the defaults.
    EXPECT_EQ(loadBackupInfoFile(path(QStringLiteral("Backup.xml"))), defaults);
}

TEST_F(BackupFileTest, ReadWriteReadKeepsTheRecord)
{
    const TBackupRepetitionTerm terms[] = {BACKUPNONE, BACKUPHOUR, BACKUPDAY, BACKUPWEEK};
    for (int i = 0; i < 4; ++i) {
        TBackupInfo info;
        // Case 3 uses 252-character paths, the longest that read back. A 253-character path is
        // read as empty.
        info.backupPath = i == 3 ? longText(252) : QStringLiteral("/mnt/sicherung %1/").arg(i);
        info.backupDoNotChangePath = i % 2 == 1;
        info.backupRepetitionTerm = terms[i];
        // The counts 1, 11, 21 and 31 reach 31, the top of the clamped range.
        info.backupRepetitionNumber = int8_t(i * 10 + 1);
        info.backupLastPath = i == 3 ? longText(252) : QStringLiteral("/mnt/alt/");
        info.backupLastYear = 1900 + i * 366;
        info.backupLastMonth = uint8_t(12 - i);
        info.backupLastDay = uint8_t(31 - i);
        // Hours 24, 16, 8 and 0 and minutes 60, 40, 20 and 0 include 24 and 60, the highest values
        // the loader keeps.
        info.backupLastHour = uint8_t(24 - i * 8);
        info.backupLastMinute = uint8_t(60 - i * 20);
        ASSERT_EQ(saveBackupInfoFile(info, path(QStringLiteral("Backup.xml")), true), 0);
        const TBackupInfo first = loadBackupInfoFile(path(QStringLiteral("Backup.xml")));
        EXPECT_EQ(first, info) << "case " << i;
        // A second save and load of what was read must change nothing.
        ASSERT_EQ(saveBackupInfoFile(first, path(QStringLiteral("Backup.xml")), true), 0);
        EXPECT_EQ(loadBackupInfoFile(path(QStringLiteral("Backup.xml"))), first);
    }
}

TEST_F(BackupFileTest, ValuesAreClampedOrFallBack)
{
    struct {
        const char* tag;
        const char* value;
        std::function<int(const TBackupInfo&)> field;
        int expected;
    } cases[] = {
        {"RepetitionTerm", "MONTH", [](const TBackupInfo& b) { return int(b.backupRepetitionTerm); }, BACKUPWEEK},
        {"RepetitionTerm", "HOUR", [](const TBackupInfo& b) { return int(b.backupRepetitionTerm); }, BACKUPHOUR},
        {"RepetitionTerm", "day", [](const TBackupInfo& b) { return int(b.backupRepetitionTerm); }, BACKUPWEEK},
        {"RepetitionNumber", "-3", [](const TBackupInfo& b) { return int(b.backupRepetitionNumber); }, 0},
        {"RepetitionNumber", "300", [](const TBackupInfo& b) { return int(b.backupRepetitionNumber); }, 31},
        {"LastYear", "1850", [](const TBackupInfo& b) { return b.backupLastYear; }, 1900},
        {"LastYear", "?", [](const TBackupInfo& b) { return b.backupLastYear; }, 1900},
        {"LastMonth", "13", [](const TBackupInfo& b) { return int(b.backupLastMonth); }, 12},
        {"LastDay", "0", [](const TBackupInfo& b) { return int(b.backupLastDay); }, 1},
        {"LastHour", "25", [](const TBackupInfo& b) { return int(b.backupLastHour); }, 24},
        {"LastMinute", "-1", [](const TBackupInfo& b) { return int(b.backupLastMinute); }, 0},
        {"DoNotChangePath", "yes", [](const TBackupInfo& b) { return int(b.backupDoNotChangePath); }, 0},
    };
    for (const auto& c : cases) {
        const TBackupInfo info = loadFrom(withValue(goldenLines(), QLatin1String(c.tag), QLatin1String(c.value)));
        // Clamped or replaced values do not fail the load. The state stays RESULT_LOADSAVEOKAY.
        EXPECT_EQ(info.backupInternalLoadSaveState, RESULT_LOADSAVEOKAY) << c.tag;
        EXPECT_EQ(c.field(info), c.expected) << c.tag << " = " << c.value;
    }
}

TEST_F(BackupFileTest, UnknownTermIsWrittenBackAsWeek)
{
    const TBackupInfo info
        = loadFrom(withValue(goldenLines(), QStringLiteral("RepetitionTerm"), QStringLiteral("MONTH")));
    ASSERT_EQ(saveBackupInfoFile(info, path(QStringLiteral("Backup.xml")), true), 0);
    EXPECT_EQ(fileLines(path(QStringLiteral("Backup.xml")))[5],
        QStringLiteral("    <RepetitionTerm>   = \"WEEK\" </RepetitionTerm>"));
}

TEST_F(BackupFileTest, TextsReadByTheValueWindow)
{
    const TBackupInfo tooLong = loadFrom(withValue(goldenLines(), QStringLiteral("BackupPath"), longText(253)));
    EXPECT_EQ(tooLong.backupPath, QString());
    const TBackupInfo noMark = loadFrom(
        withLine(goldenLines(), QStringLiteral("LastPath"), QStringLiteral("    <LastPath> /x/ </LastPath>")));
    EXPECT_EQ(noMark.backupLastPath, QStringLiteral("-/-"));
}

TEST_F(BackupFileTest, DamagedFiles)
{
    // A file that ends early still loads; the missing lines give their fallbacks.
    QStringList lines = withValue(goldenLines().mid(0, 4), QStringLiteral("BackupPath"), QStringLiteral("/b/"));
    lines << QStringLiteral("</CorvellumBackup>");
    const TBackupInfo cut = loadFrom(lines);
    EXPECT_EQ(cut.backupInternalLoadSaveState, RESULT_LOADSAVEOKAY);
    EXPECT_EQ(cut.backupPath, QStringLiteral("/b/"));
    EXPECT_FALSE(cut.backupDoNotChangePath); // the root end line gives the fallback, not the default
    EXPECT_EQ(cut.backupLastPath, QStringLiteral("-/-"));
    EXPECT_EQ(cut.backupLastYear, 1900);

    lines.removeLast();
    const TBackupInfo noEnd = loadFrom(lines);
    // Without the root end line the load fails with RESULT_ERRORINDEX, and DoNotChangePath keeps
    // its default, true, rather than the fallback.
    EXPECT_EQ(noEnd.backupInternalLoadSaveState, RESULT_ERRORINDEX);
    EXPECT_TRUE(noEnd.backupDoNotChangePath);
    // A file of just two lines counts as empty.
    EXPECT_EQ(loadFrom(goldenLines().mid(0, 2)).backupInternalLoadSaveState, RESULT_ERROREMPTY);
    EXPECT_EQ(loadBackupInfoFile(path(QStringLiteral("missing.xml"))).backupInternalLoadSaveState,
        RESULT_ERRORNOTEXISTS);
}

// The program folder's own backup folder is written relative to it, so that it follows a copied or moved
// program folder; the whole path that older copies wrote of a program folder's own "Backup" folder is read
// as this folder's own; any other folder stays as the user chose it.
TEST_F(BackupFileTest, TheProgramFoldersOwnBackupFolderFollowsTheFolder)
{
    const QString root = dir.path() + u'/';
    const QString data = root + QStringLiteral("Corvellum/");
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("Backup")));
    const QString file = data + QStringLiteral("Backup.xml");
    const auto storedText = [&] { return readXmlString(fileLines(file).value(3), QStringLiteral("(unread)")); };
    // Other program folders, each with its own Backup.xml naming where it backs up.
    const auto programFolder = [&](const QString& name, const QString& backsUpInto) {
        // Each such folder gets its own Backup folder and a Backup.xml that names where it backs
        // up.
        ASSERT_TRUE(QDir().mkpath(root + name + QStringLiteral("/Backup")));
        writeLines(root + name + QStringLiteral("/Backup.xml"),
            withValue(goldenLines(), QStringLiteral("BackupPath"), backsUpInto));
    };
    programFolder(QStringLiteral("Original"), QStringLiteral("./Backup/"));
    programFolder(QStringLiteral("OlderOriginal"), root + QStringLiteral("OlderOriginal/Backup/"));
    programFolder(QStringLiteral("OnAStick"), QStringLiteral("/media/stick/"));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("Stick/Backup"))); // a folder the user chose

    struct Written {
        QString folder;
        QString text;
    };
    // Folders inside the data folder are stored as "./" paths, including the data folder written
    // without its trailing slash. Any other folder, a backslash path, or empty text is stored as
    // given.
    for (const Written& c : {Written{data + "Backup/", "./Backup/"}, Written{data + "Saved/Weekly/", "./Saved/Weekly/"},
             Written{data, "./"}, Written{root + "Corvellum", "./"},
             Written{root + "Stick/Backup/", root + "Stick/Backup/"},
             Written{"C:\\Corvellum\\Backup\\", "C:\\Corvellum\\Backup\\"}, Written{"", ""}}) {
        TBackupInfo info = defaultBackupInfo(data);
        info.backupPath = c.folder;
        ASSERT_EQ(saveBackupInfoFile(info, file, true), 0);
        EXPECT_EQ(storedText(), c.text) << c.folder.toStdString();
        // Both sides are cleaned because the load may add or drop a trailing slash. For example,
        // the data folder given without its slash reads back with it.
        EXPECT_EQ(QDir::cleanPath(loadBackupInfoFile(file).backupPath), QDir::cleanPath(c.folder))
            << c.folder.toStdString();
    }

    // Written by older copies (or here) as a whole path; carried: what the Backup.xml in this folder's own
    // "Backup" folder names, that is where the backup found there was made (none: no such file).
    struct Read {
        QString text;
        std::optional<QString> carried;
        QString folder;
    };
    const QString own = data + QStringLiteral("Backup/");
    const Read older[] = {
        {"./Backup/", std::nullopt, own},
        {own, std::nullopt, own},
        // A relative text of another form, never written here, is read as it stands (and refused by the backup).
        {"Backup/", std::nullopt, "Backup/"},
        {data + "Saved", std::nullopt, data + "Saved"},
        // Another program folder's own: copied beside it.
        {root + "Original/Backup/", std::nullopt, own},
        {root + "Original/Backup", std::nullopt, own},
        {root + "OlderOriginal/Backup/", std::nullopt, own},
        // Not a program folder's own backup folder: kept.
        {root + "OnAStick/Backup/", std::nullopt, root + "OnAStick/Backup/"},
        {root + "Stick/Backup/", std::nullopt, root + "Stick/Backup/"},
        {root + "Original/Saved/", std::nullopt, root + "Original/Saved/"},
        {root + "Original/backup/", std::nullopt, root + "Original/backup/"},
        {root + "Original/", std::nullopt, root + "Original/"},
        // A former place of this folder: gone, its backups carried along into the own folder.
        {root + "Gone/Backup/", std::nullopt, root + "Gone/Backup/"},
        {root + "Gone/Backup/", root + "Gone/Backup/", own},
        {root + "Gone/Backup/", root + "Gone/Backup", own},
        {root + "Gone/Backup/", "./Backup/", root + "Gone/Backup/"},
        {root + "Gone/Backup/", root + "Elsewhere/Backup/", root + "Gone/Backup/"},
        {"C:\\Corvellum\\Backup\\", std::nullopt, "C:\\Corvellum\\Backup\\"},
        {"C:\\Corvellum\\Backup\\", "C:\\Corvellum\\Backup\\", own},
        {"/media/stick/Backup/", root + "Gone/Backup/", "/media/stick/Backup/"},
        {root + "Stick/Backup/", own, root + "Stick/Backup/"},
        {"", std::nullopt, ""},
    };
    const QString carriedFile = own + QStringLiteral("Backup.xml");
    for (const Read& c : older) {
        // Removed before every case, so only cases that name a carried value find a Backup.xml in
        // the own Backup folder.
        QFile::remove(carriedFile);
        if (c.carried)
            writeLines(carriedFile, withValue(goldenLines(), QStringLiteral("BackupPath"), *c.carried));
        writeLines(file, withValue(goldenLines(), QStringLiteral("BackupPath"), c.text));
        const TBackupInfo read = loadBackupInfoFile(file);
        EXPECT_EQ(read.backupInternalLoadSaveState, RESULT_LOADSAVEOKAY);
        EXPECT_EQ(read.backupPath, c.folder) << c.text.toStdString() << " / " << c.carried.value_or("-").toStdString();
    }

    // Moved: the same file in another folder.
    QFile::remove(carriedFile);
    // The defaults store the own folder as "./Backup/". After the rename, that resolves under the
    // new folder.
    ASSERT_EQ(saveBackupInfoFile(defaultBackupInfo(data), file, true), 0);
    const QString moved = root + QStringLiteral("Moved/");
    ASSERT_TRUE(QDir().rename(data, moved));
    EXPECT_EQ(loadBackupInfoFile(moved + QStringLiteral("Backup.xml")).backupPath, moved + QStringLiteral("Backup/"));
}

} // namespace
