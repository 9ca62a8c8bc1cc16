#pragma once
// The rules behind the appointment editor's date list and time box: which day each list position stands
// for and how it reads, which position a stored date selects, and how any typed time becomes "hh:mm".
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

constexpr int kDateListSize = 2008;

// Entry `position` of a list that starts on `start`, in the default locale's names.
QString dateListEntryText(const QDate& start, int position);
// All 2008 entries, today first.
QStringList dateListTexts(const QDate& start);
// The calendar date of a position; no position (-1) or one outside the list stands for today.
QDate dateOfListPosition(const QDateTime& dateListStart, int position, const QDate& today);
// Repairs the stored date in place and returns its list position: 0 for today and any past date, the
// number of days ahead otherwise, -1 when it lies beyond the list.
int listPositionOfStoredDate(int32_t& year, uint8_t& month, uint8_t& day, const QDate& today);

// "hh:mm" (7 and 5 give "07:05").
QString hourMinuteText(uint8_t hour, uint8_t minute);
// The time box swallows the letters B to Y in either case; everything else passes.
bool timeKeyAccepted(QChar typed);

struct TNormalizedTime {
    QString text; // two-digit hour, ":", two-digit minute
    uint8_t hour = 12;
    uint8_t minute = 0;
};
// Turns any text of the time box into a valid time. With todaySelected, a time before `now` becomes now.
TNormalizedTime normalizeTimeText(const QString& text, bool todaySelected, const QTime& now);
