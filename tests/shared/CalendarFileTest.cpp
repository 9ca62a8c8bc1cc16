/*
 * Checks reading and writing Calendar.xml. The default settings must save to the exact bytes of a
 * golden file, and any saved settings must come back equal after a save and load. Single bad
 * values must be clamped or replaced while the load still counts as okay, and damaged or missing
 * files must report their own result codes. Each case builds its input from the golden file's
 * lines with withValue or withLine and reads it back through loadFrom.
 */
#include "common/SettingsTestSupport.h"
#include "shared/LoadSaveCalendar.h"

#include <functional>

using namespace settingstest;

namespace {

class CalendarFileTest : public SettingsFileTest {
protected:
    QStringList goldenLines() const { return fileLines(goldenPath(QStringLiteral("Calendar.xml"))); }
    TCalendarConfig loadFrom(const QStringList& lines)
    {
        // Writes the given lines as Calendar.xml in the test folder and loads that file.
        return loadCalendarConfig(writeFile(QStringLiteral("Calendar.xml"), lines));
    }
};

TEST_F(CalendarFileTest, DefaultsAreWrittenByteForByte)
{
    TCalendarConfig config;
    // Non-default values are set beforehand; the golden file comparison shows the defaults take
    // their place.
    config.calendarFontSize = 9;
    config.calendarInternalLoadSaveState = RESULT_ERRORINDEX;
    defaultCalendarConfig(config);
    // Relative units with the far edges at 10000: 8135 + 1865 and 7442 + 2558 both make 10000, so
    // the calendar sits in the bottom right corner.
    EXPECT_EQ(config.calendarPosition, (TBounds{8135, 7442, 1865, 2558}));
    ASSERT_EQ(saveCalendarConfig(config, path(QStringLiteral("Calendar.xml")), true), 0);
    EXPECT_EQ(fileBytes(path(QStringLiteral("Calendar.xml"))), fileBytes(goldenPath(QStringLiteral("Calendar.xml"))));
    EXPECT_EQ(loadCalendarConfig(path(QStringLiteral("Calendar.xml"))), config);
}

TEST_F(CalendarFileTest, ReadWriteReadKeepsEveryDayAndValue)
{
    // Values are derived from the day, so each pass writes a different file; the second save and
    // load checks that writing back what was read changes nothing.
    for (int day = MONDAY; day <= SUNDAY; ++day) {
        TCalendarConfig config;
        config.calendarStartOfWeek = TCalendarStartOfWeek(day);
        config.calendarFontSize = uint8_t(day * 4);
        config.calendarPosition = {day, 10000, 500 + day, 9999};
        config.calendarShowCalendarWeek = day % 2 == 0;
        config.calendarVisible = day % 3 == 0;
        ASSERT_EQ(saveCalendarConfig(config, path(QStringLiteral("Calendar.xml")), true), 0);
        const TCalendarConfig first = loadCalendarConfig(path(QStringLiteral("Calendar.xml")));
        EXPECT_EQ(first, config) << "day " << day;
        ASSERT_EQ(saveCalendarConfig(first, path(QStringLiteral("Calendar.xml")), true), 0);
        EXPECT_EQ(loadCalendarConfig(path(QStringLiteral("Calendar.xml"))), first);
    }
}

TEST_F(CalendarFileTest, ValuesAreClampedOrFallBack)
{
    // Each case puts one value into the golden file and reads one field back. Lower-case words are
    // not recognised, so "monday" gives Sunday and "false" leaves the calendar visible; numbers
    // are held to their ranges, 40 to 26, -5 to 0 and 10001 to 10000, and a non-number reads as 0.
    struct {
        const char* tag;
        const char* value;
        std::function<int(const TCalendarConfig&)> field;
        int expected;
    } cases[] = {
        {"StartOfWeek", "monday", [](const TCalendarConfig& c) { return int(c.calendarStartOfWeek); }, SUNDAY},
        {"StartOfWeek", "SATURDAY", [](const TCalendarConfig& c) { return int(c.calendarStartOfWeek); }, SATURDAY},
        {"FontSize", "40", [](const TCalendarConfig& c) { return int(c.calendarFontSize); }, 26},
        {"PositionLeft", "-5", [](const TCalendarConfig& c) { return c.calendarPosition.left; }, 0},
        {"PositionTop", "x", [](const TCalendarConfig& c) { return c.calendarPosition.top; }, 0},
        {"PositionHeight", "10001", [](const TCalendarConfig& c) { return c.calendarPosition.height; }, 10000},
        {"ShowCalendarWeek", "TRUE", [](const TCalendarConfig& c) { return int(c.calendarShowCalendarWeek); }, 1},
        {"CalendarVisible", "false", [](const TCalendarConfig& c) { return int(c.calendarVisible); }, 1},
    };
    for (const auto& c : cases) {
        const TCalendarConfig config = loadFrom(withValue(goldenLines(), QLatin1String(c.tag), QLatin1String(c.value)));
        EXPECT_EQ(config.calendarInternalLoadSaveState, RESULT_LOADSAVEOKAY) << c.tag;
        EXPECT_EQ(c.field(config), c.expected) << c.tag << " = " << c.value;
    }
    // A start-of-week line without a value reads as Monday.
    const TCalendarConfig noMark = loadFrom(withValue(withLine(goldenLines(), QStringLiteral("StartOfWeek"),
                                                          QStringLiteral("    <StartOfWeek> FRIDAY </StartOfWeek>")),
        QStringLiteral("FontSize"), QStringLiteral("3")));
    EXPECT_EQ(noMark.calendarStartOfWeek, MONDAY);
}

TEST_F(CalendarFileTest, DamagedFiles)
{
    // The first five lines plus the root end line: the values read before the cut are kept while
    // the load reports a parse error.
    QStringList lines = withValue(goldenLines().mid(0, 5), QStringLiteral("StartOfWeek"), QStringLiteral("FRIDAY"));
    lines = withValue(lines, QStringLiteral("FontSize"), QStringLiteral("7"));
    lines << QStringLiteral("</CorvellumCalendar>");
    const TCalendarConfig cut = loadFrom(lines);
    EXPECT_EQ(cut.calendarInternalLoadSaveState, RESULT_ERRORPARSE);
    EXPECT_EQ(cut.calendarStartOfWeek, FRIDAY);
    EXPECT_EQ(cut.calendarFontSize, 7);
    EXPECT_EQ(cut.calendarPosition, (TBounds{0, 7442, 1865, 2558})); // the root end line reads as left 0
    EXPECT_TRUE(cut.calendarVisible);

    // Without the root end line nothing is read, so the start of week stays Monday.
    lines.removeLast();
    const TCalendarConfig noEnd = loadFrom(lines);
    EXPECT_EQ(noEnd.calendarInternalLoadSaveState, RESULT_ERRORINDEX);
    EXPECT_EQ(noEnd.calendarStartOfWeek, MONDAY);

    // A file of only two lines counts as empty.
    EXPECT_EQ(loadFrom(goldenLines().mid(0, 2)).calendarInternalLoadSaveState, RESULT_ERROREMPTY);
    EXPECT_EQ(loadCalendarConfig(path(QStringLiteral("missing.xml"))).calendarInternalLoadSaveState,
        RESULT_ERRORNOTEXISTS);
}

} // namespace
