/*
 * Checks the appointment helpers: normalizeTimeText turning typed text into an HH:MM time, the key
 * filter of the time field, the texts of the date list and the mapping between stored dates and
 * list positions. Every expectation comes from a table traced case by case. Today is fixed as
 * 2024-05-14 and now as 14:37, so no result depends on the clock.
 */
#include "library/AppointmentDates.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeText, Normalization)
{
    // A lone number is the hour ("7" gives 07:00); hours above 23 become 23 ("25", and "930" as
    // one number), and 24 wraps to 00. Minutes above 59 become 59, and one digit after a separator
    // is the minute ("12.5" gives 12:05). Four or more digits split into hour and minute ("0930",
    // "12345"). Text without a usable hour gives 12:00, a digit outside ASCII counts as no digit,
    // and fields after the minute are dropped.
    const struct {
        const char* typed;
        const char* text;
    } cases[] = {
        {"9:30", "09:30"},
        {"12.5", "12:05"},
        {"7", "07:00"},
        {"x7", "07:00"},
        {"ab", "12:00"},
        {"x", "12:00"},
        {"24:00", "00:00"},
        {"25", "23:00"},
        {"1:75", "01:59"},
        {"930", "23:00"},
        {"", "12:00"},
        {"08:15:59", "08:15"},
        {"12345", "12:34"},
        {"1::5", "01:05"},
        {"1:", "12:00"},
        {"6 h", "06:00"},
        {"23:5", "23:05"},
        {"٣:30", "12:00"},
        {"17", "17:00"},
        {"0930", "09:30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const TNormalizedTime t = normalizeTimeText(QString::fromUtf8(c.typed), false, QTime(14, 37));
        EXPECT_EQ(t.text, QLatin1String(c.text));
        // The text must agree with the hour and minute fields, each padded with zeros to two
        // digits.
        EXPECT_EQ(t.text,
            QStringLiteral("%1:%2").arg(t.hour, 2, 10, QLatin1Char('0')).arg(t.minute, 2, 10, QLatin1Char('0')));
    }
}

TEST(TimeText, TodayNeverLiesInThePast)
{
    const QTime now(14, 37);
    // For today, a time before now (14:37) is moved forward. A past minute in the current hour
    // becomes now. An earlier hour takes the current hour and keeps its minute if that minute is
    // still ahead (09:50 gives 14:50); otherwise the time becomes now (09:10 gives 14:37).
    EXPECT_EQ(normalizeTimeText(QStringLiteral("14:10"), true, now).text, QStringLiteral("14:37"));
    EXPECT_EQ(normalizeTimeText(QStringLiteral("09:50"), true, now).text, QStringLiteral("14:50"));
    EXPECT_EQ(normalizeTimeText(QStringLiteral("09:10"), true, now).text, QStringLiteral("14:37"));
    EXPECT_EQ(normalizeTimeText(QStringLiteral("16:00"), true, now).text, QStringLiteral("16:00"));
    EXPECT_EQ(normalizeTimeText(QStringLiteral("14:10"), false, now).text, QStringLiteral("14:10"));
    EXPECT_EQ(normalizeTimeText(QStringLiteral("09:50"), false, now).text, QStringLiteral("09:50"));
}

TEST(TimeText, KeyFilterSwallowsTheLettersBToY)
{
    // Only the sampled letters between b and y are rejected; a, z, digits, separators, space and
    // backspace pass.
    for (QChar c : QStringLiteral("bBhHyYmM"))
        EXPECT_FALSE(timeKeyAccepted(c)) << QString(c).toStdString();
    for (QChar c : QStringLiteral("aAzZ09:.- \b"))
        EXPECT_TRUE(timeKeyAccepted(c)) << QString(c).toStdString();
    EXPECT_EQ(hourMinuteText(7, 5), QStringLiteral("07:05"));
}

TEST(DateList, EntryTexts)
{
    const QDate start(2024, 5, 14); // a Tuesday
    const QStringList texts = dateListTexts(start);
    // 2008 entries: today plus 2007 days, the last on 2029-11-11. The first three are named,
    // positions 3 to 7 show only the weekday, and from 8 on the entries show the full date.
    ASSERT_EQ(texts.size(), 2008);
    EXPECT_EQ(texts[0], QStringLiteral("Today:   Tuesday (May.14)"));
    EXPECT_EQ(texts[1], QStringLiteral("Tomorrow: Wednesday (May.15)"));
    EXPECT_EQ(texts[2], QStringLiteral("Day after tomorrow: Thursday (May.16)"));
    EXPECT_EQ(texts[3], QStringLiteral("Friday (May.17)"));
    EXPECT_EQ(texts[7], QStringLiteral("Tuesday (May.21)"));
    EXPECT_EQ(texts[8], QStringLiteral("May-22-2024 (Wed)"));
    EXPECT_EQ(texts[2007], QStringLiteral("November-11-2029 (Sun)"));
}

TEST(DateList, PositionsAndDates)
{
    const QDate today(2024, 5, 14);
    const struct {
        int year, month, day;
        int position;
        int repairedYear, repairedMonth, repairedDay;
    } cases[] = {
        {2024, 5, 14, 0, 2024, 5, 14}, {2024, 5, 16, 2, 2024, 5, 16},
        {2023, 1, 1, 0, 2023, 1, 1},   // the past shows as today
        {2024, 4, 31, 0, 2024, 4, 30}, // repaired, and past
        {2024, 6, 31, 47, 2024, 6, 30}, {2025, 2, 29, 290, 2025, 2, 28}, {2024, 13, 5, 0, 1900, 1, 1},
        {2024, 0, 0, 0, 1900, 1, 1}, {2029, 11, 11, 2007, 2029, 11, 11},
        {2029, 11, 12, -1, 2029, 11, 12}, // beyond the list
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        int32_t y = c.year;
        uint8_t m = uint8_t(c.month), d = uint8_t(c.day);
        // y, m and d are repaired in place. A day past the month's end is cut to the last day, and
        // an invalid month gives 1900-01-01. Past dates map to 0, dates past the list to -1, and
        // June 30 maps to 47 (17 days left in May plus 30).
        EXPECT_EQ(listPositionOfStoredDate(y, m, d, today), c.position);
        EXPECT_EQ(QDate(y, m, d), QDate(c.repairedYear, c.repairedMonth, c.repairedDay));
    }

    const QDateTime built(today, QTime(23, 59));
    // Positions count from the build date; -1 returns the third argument, and so does position 0
    // when that argument lies after the build date.
    EXPECT_EQ(dateOfListPosition(built, 0, today.addDays(1)), today);
    EXPECT_EQ(dateOfListPosition(built, 2007, today), today.addDays(2007));
    EXPECT_EQ(dateOfListPosition(built, -1, today.addDays(1)), today.addDays(1));
}

} // namespace
