#pragma once
// An appointment at a day and time with a subject, the rest as a new entry has it.
#include "appointments/ReminderEntry.h"

#include <QDate>
#include <QDateTime>
#include <QString>

inline TReminderEntry appointment(QDate day, int hour, int minute, const QString& subject)
{
    TReminderEntry e;
    e.reminderYear = day.year();
    e.reminderMonth = uint8_t(day.month());
    e.reminderDay = uint8_t(day.day());
    e.reminderHour = uint8_t(hour);
    e.reminderMinute = uint8_t(minute);
    e.reminderSubject = subject;
    return e;
}

inline TReminderEntry appointment(const QDateTime& when, const QString& subject)
{
    return appointment(when.date(), when.time().hour(), when.time().minute(), subject);
}
