/*
 * Builds the date, kind and question texts that the watcher's alarms show, and the argument list
 * for the timer program.
 */
#include "appointments/ReminderAlarmTexts.h"

#include "shared/ReminderDates.h"

#include <QLocale>

QString longDateText(const QDate& date)
{
    const QLocale locale;
    // The day is padded to two digits, so 4 March ends in "March.04"; the names come from the
    // default locale.
    return locale.dayName(date.dayOfWeek(), QLocale::LongFormat) + QStringLiteral(", ")
        + locale.monthName(date.month(), QLocale::LongFormat) + u'.'
        + QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString alarmDateText(const QDate& date)
{
    return QStringLiteral("Today, ") + weekdayMonthDayText(date);
}

QString missedDateText(const QDate& date, const QDate& today)
{
    // Counts calendar days by Julian day number. A date after today gives a negative difference
    // and falls to the default case.
    switch (today.toJulianDay() - date.toJulianDay()) {
    case 0: return QStringLiteral("Today, ") + weekdayMonthDayText(date);
    case 1: return QStringLiteral("Yesterday, ") + weekdayMonthDayText(date);
    case 2: return QStringLiteral("Day before yesterday, ") + weekdayMonthDayText(date);
    default: return weekdayMonthDayText(date);
    }
}

int dayDifference(const QDateTime& a, const QDateTime& b)
{
    // The times are ignored: 23:59 on one day and 00:01 on the next give 1.
    return int(a.date().toJulianDay() - b.date().toJulianDay());
}

QString alarmKindText(TAlarmEvent event)
{
    switch (event) {
    case TAlarmEvent::WARNING: return QStringLiteral("VORALARM");
    case TAlarmEvent::ALARM: return QStringLiteral("ALARM");
    case TAlarmEvent::MISSED: break;
    }
    // Any value outside the three named ones also ends up here.
    return QStringLiteral("MISSED");
}

QStringList zoltaArguments(TAlarmEvent event, const QString& subject)
{
    const char* word = event == TAlarmEvent::WARNING ? "Soon" : event == TAlarmEvent::ALARM ? "Now" : "Missed";
    // Example: ALARM with the subject "Dentist" gives {"-t0", "-sNow:_Dentist"}.
    return {QStringLiteral("-t0"), QStringLiteral("-s") + QLatin1String(word) + QStringLiteral(":_") + subject};
}

QString repetitionProblemText(const QString& subject)
{
    return QStringLiteral("Problem with repetition of date: \r\n") + subject;
}

QString stayInBackgroundQuestion(bool hasAlarm, const QString& timeText, const QString& subject)
{
    const QString text = hasAlarm
        ? QStringLiteral("You wanted to be reminded to a date:\r\nAt %1 o'clock %2\r\nDo you want Corvellum to stay "
                         "in the background and remind you?")
        : QStringLiteral("There is a repetition date soon:\r\nAt %1 o'clock %2\r\nDo you want Corvellum to stay in "
                         "the background and remind you?");
    // A single multi-argument arg call fills both places at once, so a "%2" inside timeText is not
    // replaced a second time.
    return text.arg(timeText, subject);
}
