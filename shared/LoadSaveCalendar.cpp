/*
 * Loads and saves the calendar panel's settings as one tag per line under CorvellumCalendar.
 * calendarFileLines writes the lines in a fixed order, and loadCalendarConfig reads them back by
 * their position in that same order. Saving overwrites the file in place.
 */
#include "shared/LoadSaveCalendar.h"

#include "shared/FileOperations.h"
#include "shared/SettingsLines.h"
#include "shared/XMLHelperLibrary.h"

namespace {

// The single retry of a read or write waits only 1 ms.
constexpr int LOAD_WAIT_MS = 1;
constexpr int SAVE_RETRY_WAIT_MS = 1;
constexpr int VALUE_INDENT = 4;

// One table serves both directions: wordFromEnum when saving and enumFromWord when loading.
constexpr std::array DAY_WORDS{std::pair{MONDAY, "MONDAY"}, std::pair{TUESDAY, "TUESDAY"},
    std::pair{WEDNESDAY, "WEDNESDAY"}, std::pair{THURSDAY, "THURSDAY"}, std::pair{FRIDAY, "FRIDAY"},
    std::pair{SATURDAY, "SATURDAY"}, std::pair{SUNDAY, "SUNDAY"}};

QStringList calendarFileLines(const TCalendarConfig& config)
{
    auto number = [](const QString& tag, int pad, int32_t n) {
        return xmlValueLine(VALUE_INDENT, tag, pad, QString::number(n));
    };
    const TBounds& position = config.calendarPosition;
    QStringList lines = xmlFileHead(QStringLiteral("Calendar-Format"), QStringLiteral("CorvellumCalendar"));
    // Each pad brings its tag to the same width: tag length plus pad is 17 on every line here,
    // e.g. StartOfWeek 11 + 6 and PositionHeight 14 + 3.
    lines << xmlValueLine(VALUE_INDENT, QStringLiteral("StartOfWeek"), 6,
        wordFromEnum(config.calendarStartOfWeek, DAY_WORDS, "SUNDAY"))
          << number(QStringLiteral("FontSize"), 9, config.calendarFontSize)
          << number(QStringLiteral("PositionLeft"), 5, position.left)
          << number(QStringLiteral("PositionTop"), 6, position.top)
          << number(QStringLiteral("PositionWidth"), 4, position.width)
          << number(QStringLiteral("PositionHeight"), 3, position.height)
          << xmlValueLine(VALUE_INDENT, QStringLiteral("ShowCalendarWeek"), 1,
                 xmlBoolText(config.calendarShowCalendarWeek))
          << xmlValueLine(VALUE_INDENT, QStringLiteral("CalendarVisible"), 2, xmlBoolText(config.calendarVisible))
          << QStringLiteral("</CorvellumCalendar>");
    return lines;
}

} // namespace

void defaultCalendarConfig(TCalendarConfig& config)
{
    // Also resets the load state to RESULT_LOADSAVEOKAY.
    config = TCalendarConfig{};
}

TCalendarConfig loadCalendarConfig(const QString& fileName)
{
    TCalendarConfig config;
    const TXmlLoadResult loaded = loadXmlLines(fileName, QStringLiteral("CorvellumCalendar"), LOAD_WAIT_MS);
    config.calendarInternalLoadSaveState = loaded.xmlLoadState;
    // On a failed load the defaults are returned, carrying the failure state.
    if (loaded.xmlLoadState != RESULT_LOADSAVEOKAY)
        return config;
    const QStringList& lines = loaded.xmlLines;
    // The first missing line ends the reading; later fields keep their defaults.
    try {
        config.calendarStartOfWeek
            = enumFromWord(readXmlString(lineAt(lines, 0), QStringLiteral("MONDAY")), DAY_WORDS, SUNDAY);
        // Bounded by 0 and 26, the font-size choices; the four position values are bounded by 0
        // and 10000.
        config.calendarFontSize = uint8_t(readXmlInteger(lineAt(lines, 1), 0, 0, 26));
        TBounds& position = config.calendarPosition;
        position.left = readXmlInteger(lineAt(lines, 2), 0, 0, 10000);
        position.top = readXmlInteger(lineAt(lines, 3), 0, 0, 10000);
        position.width = readXmlInteger(lineAt(lines, 4), 0, 0, 10000);
        position.height = readXmlInteger(lineAt(lines, 5), 0, 0, 10000);
        config.calendarShowCalendarWeek = readXmlBoolean(lineAt(lines, 6), false);
        config.calendarVisible = readXmlBoolean(lineAt(lines, 7), true);
    } catch (const TLineMissing&) {
        // Values read before the missing line are kept, only the state changes.
        config.calendarInternalLoadSaveState = RESULT_ERRORPARSE;
    }
    return config;
}

uint8_t saveCalendarConfig(const TCalendarConfig& config, const QString& fileName, bool noWait)
{
    // Overwritten in place, unlike column files, which are replaced by rename.
    return writeXmlLinesOverwrite(fileName, calendarFileLines(config), SAVE_RETRY_WAIT_MS, noWait) ? 0 : 1;
}
