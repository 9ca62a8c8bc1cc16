#include "common/SettingsTestSupport.h"
#include "library/LoadSaveBackup.h"

#include <functional>

using namespace settingstest;

namespace {

class BackupFileTest : public SettingsFileTest {
protected:
    QStringList goldenLines() const { return fileLines(goldenPath(QStringLiteral("Backup.xml"))); }
    TBackupInfo loadFrom(const QStringList& lines)
    {
        return loadBackupInfoFile(writeFile(QStringLiteral("Backup.xml"), lines));
    }
};

TEST_F(BackupFileTest, DefaultsAreWrittenByteForByte)
{
    const TBackupInfo defaults = defaultBackupInfo(QStringLiteral("/data/"));
    EXPECT_EQ(defaultBackupInfo(QStringLiteral("/data")).backupPath, QStringLiteral("/data/Backup/"));
    ASSERT_EQ(saveBackupInfoFile(defaults, path(QStringLiteral("Backup.xml")), false), 0);
    EXPECT_EQ(fileBytes(path(QStringLiteral("Backup.xml"))), fileBytes(goldenPath(QStringLiteral("Backup.xml"))));
    EXPECT_EQ(loadBackupInfoFile(path(QStringLiteral("Backup.xml"))), defaults);
}

TEST_F(BackupFileTest, ReadWriteReadKeepsTheRecord)
{
    const TBackupRepetitionTerm terms[] = {BACKUPNONE, BACKUPHOUR, BACKUPDAY, BACKUPWEEK};
    for (int i = 0; i < 4; ++i) {
        TBackupInfo info;
        info.backupPath = i == 3 ? longText(252) : QStringLiteral("/mnt/sicherung %1/").arg(i);
        info.backupDoNotChangePath = i % 2 == 1;
        info.backupRepetitionTerm = terms[i];
        info.backupRepetitionNumber = int8_t(i * 10 + 1);
        info.backupLastPath = i == 3 ? longText(252) : QStringLiteral("/mnt/alt/");
        info.backupLastYear = 1900 + i * 366;
        info.backupLastMonth = uint8_t(12 - i);
        info.backupLastDay = uint8_t(31 - i);
        info.backupLastHour = uint8_t(24 - i * 8);
        info.backupLastMinute = uint8_t(60 - i * 20);
        ASSERT_EQ(saveBackupInfoFile(info, path(QStringLiteral("Backup.xml")), true), 0);
        const TBackupInfo first = loadBackupInfoFile(path(QStringLiteral("Backup.xml")));
        EXPECT_EQ(first, info) << "case " << i;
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
    EXPECT_EQ(noEnd.backupInternalLoadSaveState, RESULT_ERRORINDEX);
    EXPECT_TRUE(noEnd.backupDoNotChangePath);
    EXPECT_EQ(loadFrom(goldenLines().mid(0, 2)).backupInternalLoadSaveState, RESULT_ERROREMPTY);
    EXPECT_EQ(loadBackupInfoFile(path(QStringLiteral("missing.xml"))).backupInternalLoadSaveState,
        RESULT_ERRORNOTEXISTS);
}

} // namespace
