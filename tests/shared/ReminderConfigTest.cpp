/*
 * Checks the reminder configuration file against a golden default file. Saving the defaults must
 * reproduce it, and loading must read every field back, clamp or replace bad values, and report
 * damaged or missing files. Most tests change one line or a few words of the golden file, write it
 * to a temporary folder and compare the loaded config with the defaults plus the expected change.
 * Column 4 of the golden file comes back hidden with width 0, so every expectation built from the
 * defaults sets that first.
 */
#include "common/AppointmentTestSupport.h"
#include "shared/LoadSaveReminder.h"

#include <gtest/gtest.h>

namespace {

struct ReminderConfigFile : testing::Test {
    QTemporaryDir dir;
    QString file() const { return dir.path() + QStringLiteral("/ReminderConfig.xml"); }

    // The golden default file with one line replaced (1-based line number; empty text drops the rest).
    QByteArray defaultsWithLine(int lineNumber, const QByteArray& text)
    {
        // Splitting on LF leaves each line's CR in place, so the new text gets a CR appended to
        // keep the CRLF endings of the other lines.
        QList<QByteArray> lines = readBytes(appointmentFixture("ReminderConfig-defaults.xml")).split('\n');
        lines[lineNumber - 1] = text + '\r';
        return lines.join('\n');
    }
};

TEST_F(ReminderConfigFile, DefaultsAreWrittenAsTheGoldenFile)
{
    // Byte equality also covers line endings, spacing and order, not only the values.
    ASSERT_EQ(saveReminderConfigFile(defaultReminderConfig(), file(), true), RESULT_LOADSAVEOKAY);
    EXPECT_EQ(readBytes(file()), readBytes(appointmentFixture("ReminderConfig-defaults.xml")));
}

TEST_F(ReminderConfigFile, DefaultsReadBackWithTheHiddenColumnAsWidthZero)
{
    ASSERT_TRUE(writeBytes(file(), readBytes(appointmentFixture("ReminderConfig-defaults.xml"))));
    TReminderConfig expected = defaultReminderConfig();
    expected.reminderConfigColumns[3] = {false, 0, 4};
    EXPECT_EQ(loadReminderConfigFile(file()), expected);
}

TEST_F(ReminderConfigFile, EveryFieldSurvivesWriteAndRead)
{
    TReminderConfig config = defaultReminderConfig();
    // The values sit at the limits the loader clamps to (width 500, height 10000, left -1000) and
    // include 0, 1 and negative numbers, so the round trip shows none of them is altered.
    config.reminderConfigColumns = {{{false, 500, 1}, {true, 0, 2}, {true, 17, 3}, {true, 499, 4}, {false, 1, 5}}};
    config.reminderConfigColumnGrid = false;
    config.reminderConfigMainReminderPosition = {0, 10000, 1, 9999};
    config.reminderConfigPreviewPosition = {-1000, 20000, -5, 123};
    config.reminderConfigPreviewFieldShow = INTELLIGENTVISIBLE;
    config.reminderConfigPreviewFieldShowEntry = NEXTDUEENTRYMEDIUM;
    config.reminderConfigPreviewFieldBeforeMinutes = 59;
    config.reminderConfigPreviewFieldBeforeHours = 23;
    config.reminderConfigPreviewFieldBeforeDays = 14;
    config.reminderConfigPreviewFieldFontSize = 26;
    config.reminderConfigFontSizeMainReminder = 1;
    config.reminderConfigFontSizeAlarmDialog = 25;
    config.reminderConfigReminderVisible = true;
    ASSERT_EQ(saveReminderConfigFile(config, file(), true), RESULT_LOADSAVEOKAY);
    EXPECT_EQ(loadReminderConfigFile(file()), config);
}

TEST_F(ReminderConfigFile, EnumerationsBeyondTheirWordsAreWrittenAsTheLastWord)
{
    TReminderConfig config = defaultReminderConfig();
    config.reminderConfigPreviewFieldShow = 7;
    config.reminderConfigPreviewFieldShowEntry = 9;
    const QStringList lines = buildReminderConfigLines(config);
    ASSERT_EQ(lines.size(), 62);
    EXPECT_TRUE(lines[53].contains(QStringLiteral("\"NEVERVISIBLE\"")));
    EXPECT_TRUE(lines[54].contains(QStringLiteral("\"NEXTDUEENTRYHIGH\"")));
}

TEST_F(ReminderConfigFile, FallbacksAndClamps)
{
    struct Case {
        int line;
        QByteArray text;
        std::function<void(TReminderConfig&)> expect;
    };
    // Each case edits one golden line and states the one change from the defaults. Width 999
    // clamps to 500 and text gives 188, height 20000 clamps to 10000, left -5000 to -1000, and
    // font size 27 to 26. A sequence number of 9 changes nothing, lowercase or empty words fall
    // back to ALWAYSVISIBLE and TOPENTRY, and days text gives 2.
    const std::vector<Case> cases = {
        {6, "            <reminderConfigColumnWidth>          = \"999\" </reminderConfigColumnWidth>",
            [](TReminderConfig& c) { c.reminderConfigColumns[0].reminderConfigColumnWidth = 500; }},
        {6, "            <reminderConfigColumnWidth>          = \"abc\" </reminderConfigColumnWidth>",
            [](TReminderConfig& c) { c.reminderConfigColumns[0].reminderConfigColumnWidth = 188; }},
        {25, "            <reminderConfigColumnVisible>        = \"true\" </reminderConfigColumnVisible>",
            [](TReminderConfig& c) { c.reminderConfigColumns[4].reminderConfigColumnVisible = true; }},
        {7, "            <reminderConfigColumnSequenceNumber> = \"9\" </reminderConfigColumnSequenceNumber>",
            [](TReminderConfig&) {}},
        {36, "            <Height> = \"20000\" </Height>",
            [](TReminderConfig& c) { c.reminderConfigMainReminderPosition.height = 10000; }},
        {48, "            <Left>   = \"-5000\" </Left>",
            [](TReminderConfig& c) { c.reminderConfigPreviewPosition.left = -1000; }},
        {54,
            "            <reminderConfigPreviewFieldShow>          = \"INTELLIGENTVISIBLE\" "
            "</reminderConfigPreviewFieldShow>",
            [](TReminderConfig& c) { c.reminderConfigPreviewFieldShow = INTELLIGENTVISIBLE; }},
        {54,
            "            <reminderConfigPreviewFieldShow>          = \"nevervisible\" "
            "</reminderConfigPreviewFieldShow>",
            [](TReminderConfig& c) { c.reminderConfigPreviewFieldShow = ALWAYSVISIBLE; }},
        {55, "            <reminderConfigPreviewFieldShowEntry>     = \"\" </reminderConfigPreviewFieldShowEntry>",
            [](TReminderConfig& c) { c.reminderConfigPreviewFieldShowEntry = TOPENTRY; }},
        {58, "            <reminderConfigPreviewFieldBeforeDays>    = \"x\" </reminderConfigPreviewFieldBeforeDays>",
            [](TReminderConfig& c) { c.reminderConfigPreviewFieldBeforeDays = 2; }},
        {59, "            <reminderConfigPreviewFieldFontSize>      = \"27\" </reminderConfigPreviewFieldFontSize>",
            [](TReminderConfig& c) { c.reminderConfigPreviewFieldFontSize = 26; }},
    };
    for (const Case& c : cases) {
        // The trace names the edited line, since all cases share one test.
        SCOPED_TRACE(c.text.toStdString());
        ASSERT_TRUE(writeBytes(file(), defaultsWithLine(c.line, c.text)));
        TReminderConfig expected = defaultReminderConfig();
        expected.reminderConfigColumns[3] = {false, 0, 4};
        c.expect(expected);
        EXPECT_EQ(loadReminderConfigFile(file()), expected);
    }
}

TEST_F(ReminderConfigFile, MissingPanelBlockKeepsItsDefaultsButReadsTheRest)
{
    QByteArray bytes = readBytes(appointmentFixture("ReminderConfig-defaults.xml"));
    // Renaming the opening tag hides the whole main position block. The other replacements, in
    // blocks before and after it, show that reading goes on past the unknown block.
    bytes.replace("<MainReminderPosition>", "<MainPosition>");
    bytes.replace("\"288\"", "\"100\"");
    bytes.replace("\"ALWAYSVISIBLE\"", "\"NEVERVISIBLE\"");
    bytes.replace("\"FALSE\" </reminderConfigReminderVisible>", "\"TRUE\" </reminderConfigReminderVisible>");
    ASSERT_TRUE(writeBytes(file(), bytes));
    const TReminderConfig config = loadReminderConfigFile(file());
    EXPECT_EQ(config.reminderConfigInternalLoadSaveState, RESULT_LOADSAVEOKAY);
    EXPECT_EQ(config.reminderConfigColumns[0].reminderConfigColumnWidth, 100);
    EXPECT_EQ(config.reminderConfigPreviewFieldShow, NEVERVISIBLE);
    EXPECT_FALSE(config.reminderConfigReminderVisible);
    EXPECT_EQ(config.reminderConfigMainReminderPosition, defaultReminderConfig().reminderConfigMainReminderPosition);
}

TEST_F(ReminderConfigFile, DamagedFilesGiveTheirStatesAndKeepDefaults)
{
    // Twenty-one golden lines plus a root end line make a file too short to parse, yet long enough
    // that column 4 is read.
    QByteArray truncated;
    const QList<QByteArray> lines = readBytes(appointmentFixture("ReminderConfig-defaults.xml")).split('\n');
    for (int i = 0; i < 21; ++i)
        truncated += lines[i] + '\n';
    truncated += "</CorvellumReminderConfiguration>\r\n";

    const struct {
        const char* name;
        QByteArray bytes;
        TInternalLoadSaveState state;
    } cases[] = {
        {"fewer than 27 lines inside the root", truncated, RESULT_ERRORPARSE},
        {"no root end line", lines.mid(0, 40).join('\n'), RESULT_ERRORINDEX},
        {"two lines", "<?xml?>\r\n<CorvellumReminderConfiguration>\r\n", RESULT_ERROREMPTY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeBytes(file(), c.bytes));
        const TReminderConfig config = loadReminderConfigFile(file());
        EXPECT_EQ(config.reminderConfigInternalLoadSaveState, c.state);
        // The preview position lies beyond every cut, so it keeps its default in each damaged
        // case.
        EXPECT_EQ(config.reminderConfigPreviewPosition, defaultReminderConfig().reminderConfigPreviewPosition);
    }
    // What was read before the lines ran out stays; the rest keeps its defaults.
    ASSERT_TRUE(writeBytes(file(), truncated));
    const TReminderConfig partial = loadReminderConfigFile(file());
    // Column 4 lies inside the 21 lines and comes back hidden with width 0; column 5 lies beyond
    // them.
    EXPECT_EQ(partial.reminderConfigColumns[3], (TReminderConfigColumn{false, 0, 4}));
    EXPECT_EQ(partial.reminderConfigColumns[4], defaultReminderConfig().reminderConfigColumns[4]);

    QFile::remove(file());
    // A missing file gives its own state, distinct from those of the damaged files.
    EXPECT_EQ(loadReminderConfigFile(file()).reminderConfigInternalLoadSaveState, RESULT_ERRORNOTEXISTS);
}

} // namespace
