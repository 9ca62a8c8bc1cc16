#pragma once
// Texts that the appointment watcher hands to the alarm popup, the timer program and the questions.
// Weekday and month names come from the default locale.
#include "appointments/ReminderEntry.h"

#include <QDate>
#include <QString>
#include <QStringList>

// "Monday, March.04": the date of an advance warning and of a repetition notice.
QString longDateText(const QDate& date);
// "Today, Monday (Mar.04)": the date of an alarm.
QString alarmDateText(const QDate& date);
// "Today, ...", "Yesterday, ...", "Day before yesterday, ..." or "Monday (Mar.04)" for older days.
QString missedDateText(const QDate& date, const QDate& today);
// Whole days of a minus whole days of b.
int dayDifference(const QDateTime& a, const QDateTime& b);

enum class TAlarmEvent { WARNING, ALARM, MISSED };
// The kind that the popup receives: "VORALARM", "ALARM" or "MISSED".
QString alarmKindText(TAlarmEvent event);
// Arguments for the timer program of plugin slot 3: "-t0" and "-sNow:_" + subject ("Soon", "Missed").
// The subject stays inside one argument.
QStringList zoltaArguments(TAlarmEvent event, const QString& subject);

QString repetitionProblemText(const QString& subject);
// The question on leaving; time as "hh:mm".
QString stayInBackgroundQuestion(bool hasAlarm, const QString& timeText, const QString& subject);
