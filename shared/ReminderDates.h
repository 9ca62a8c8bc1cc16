#pragma once
// The dates and times of appointments: validity, repair of an impossible date, their texts.
#include <QDate>
#include <QString>

#include <cstdint>

// A date counts as valid when it exists in the calendar and its year lies in 1..9999.
bool isValidReminderDate(int32_t year, int month, int day);
// Changes an impossible date until it is valid: a day above 28 goes down by one, anything else becomes
// 1 January 1900. Returns true when something changed.
bool repairReminderDate(int32_t& year, uint8_t& month, uint8_t& day);
// "hh:mm", two digits each.
QString formatHourMinute(uint8_t hour, uint8_t minute);
// The long weekday name, " (", the short month name, ".", the two-digit day, ")", in the default locale:
// "Monday (Mar.04)".
QString weekdayMonthDayText(const QDate& date);
