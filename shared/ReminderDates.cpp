/*
 * Checks appointment dates against the calendar and a year range of 1..9999, pulls an impossible
 * date back to a valid one, and builds the zero-padded time and weekday texts.
 */
#include "shared/ReminderDates.h"

#include <QLocale>

bool isValidReminderDate(int32_t year, int month, int day)
{
    return year >= 1 && year <= 9999 && QDate::isValid(year, month, day);
}

bool repairReminderDate(int32_t& year, uint8_t& month, uint8_t& day)
{
    bool changed = false;
    // Each pass changes one step: 31 February 2023 becomes 30, 29, then 28 February after three
    // passes, while a bad month or year with a day of 28 or less falls straight to 1 January 1900,
    // which is valid and ends the loop.
    while (!isValidReminderDate(year, month, day)) {
        changed = true;
        if (day > 28) {
            --day;
        } else {
            year = 1900;
            month = 1;
            day = 1;
        }
    }
    return changed;
}

QString formatHourMinute(uint8_t hour, uint8_t minute)
{
    return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

QString weekdayMonthDayText(const QDate& date)
{
    const QLocale locale;
    return locale.dayName(date.dayOfWeek(), QLocale::LongFormat) + QStringLiteral(" (")
        + locale.monthName(date.month(), QLocale::ShortFormat) + u'.'
        + QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0')) + u')';
}
