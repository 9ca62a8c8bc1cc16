#include "library/AppointmentDates.h"

#include "shared/ReminderDates.h"

#include <QLocale>

namespace {

// Only the ASCII digits count; a position past the end is no digit.
bool digitAt(const QString& text, qsizetype i)
{
    return i >= 0 && i < text.size() && text[i] >= u'0' && text[i] <= u'9';
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Steps 1 to 3: bring short texts into the shape "h..:..".
QString completeTimeText(QString t)
{
    if (t.isEmpty())
        return QStringLiteral("12:00");
    if (t.size() > 5)
        t.truncate(5);
    if (t.size() == 1)
        return digitAt(t, 0) ? QStringLiteral("0") + t + QStringLiteral(":00") : QStringLiteral("12:00");
    if (t.size() == 2) {
        if (digitAt(t, 0) && digitAt(t, 1))
            return t + QStringLiteral(":00");
        if (digitAt(t, 1))
            return QStringLiteral("0") + t[1] + QStringLiteral(":00");
        return QStringLiteral("12:00");
    }
    return t;
}

} // namespace

QString dateListEntryText(const QDate& start, int position)
{
    const QDate date = start.addDays(position);
    if (position >= 8) {
        const QLocale locale;
        return locale.monthName(date.month(), QLocale::LongFormat) + u'-' + twoDigits(date.day()) + u'-'
            + QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0')) + QStringLiteral(" (")
            + locale.dayName(date.dayOfWeek(), QLocale::ShortFormat) + u')';
    }
    const QString day = weekdayMonthDayText(date);
    switch (position) {
    case 0: return QStringLiteral("Today:   ") + day;
    case 1: return QStringLiteral("Tomorrow: ") + day;
    case 2: return QStringLiteral("Day after tomorrow: ") + day;
    default: return day;
    }
}

QStringList dateListTexts(const QDate& start)
{
    QStringList texts;
    texts.reserve(kDateListSize);
    for (int i = 0; i < kDateListSize; ++i)
        texts << dateListEntryText(start, i);
    return texts;
}

QDate dateOfListPosition(const QDateTime& dateListStart, int position, const QDate& today)
{
    if (position < 0 || position >= kDateListSize)
        return today;
    return dateListStart.date().addDays(position);
}

int listPositionOfStoredDate(int32_t& year, uint8_t& month, uint8_t& day, const QDate& today)
{
    repairReminderDate(year, month, day);
    const qint64 ahead = today.daysTo(QDate(year, month, day));
    if (ahead <= 0)
        return 0;
    return ahead < kDateListSize ? int(ahead) : -1;
}

QString hourMinuteText(uint8_t hour, uint8_t minute)
{
    return formatHourMinute(hour, minute);
}

bool timeKeyAccepted(QChar typed)
{
    const char16_t upper = typed.toUpper().unicode();
    return !(upper > u'A' && upper < u'Z');
}

TNormalizedTime normalizeTimeText(const QString& text, bool todaySelected, const QTime& now)
{
    QString t = completeTimeText(text);
    QString h = QStringLiteral("12");
    QString m = QStringLiteral("00");
    if (digitAt(t, 0)) {
        if (digitAt(t, 1)) {
            h = t.left(2);
            t.remove(0, 2);
        } else {
            h = QStringLiteral("0") + t[0];
            t.remove(0, 1);
        }
        if (t.isEmpty())
            t = QStringLiteral("00");
        if (!digitAt(t, 0)) {
            t.remove(0, 1);
            if (!t.isEmpty() && !digitAt(t, 0))
                t.remove(0, 1);
        }
        if (t.isEmpty())
            t = QStringLiteral("00");
        if (digitAt(t, 0))
            m = digitAt(t, 1) ? t.left(2) : QStringLiteral("0") + t[0];
    }

    int hour = h.toInt();
    int minute = m.toInt();
    if (hour == 24)
        hour = 0;
    else if (hour > 24)
        hour = 23;
    if (minute > 59)
        minute = 59;
    if (todaySelected) {
        if (hour < now.hour())
            hour = now.hour();
        if (hour == now.hour() && minute < now.minute())
            minute = now.minute();
    }

    TNormalizedTime result;
    result.hour = uint8_t(hour);
    result.minute = uint8_t(minute);
    result.text = hourMinuteText(result.hour, result.minute);
    return result;
}
