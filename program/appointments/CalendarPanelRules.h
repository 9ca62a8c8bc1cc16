#pragma once
// Widget-free rules of the calendar panel: browsing by month and year, the month caption and the geometry.
#include "shared/Bounds.h"

#include <QRect>
#include <QString>
#include <cstdint>

struct TCalendarDay {
    int year = 2000;
    int month = 1;
    int day = 1;
    friend bool operator==(const TCalendarDay&, const TCalendarDay&) = default;
};

constexpr int CALENDAR_FIRST_YEAR = 1900;
constexpr int CALENDAR_LAST_YEAR = 2200;

// The month word and the year, e.g. "April 2026".
QString calendarMonthCaption(int month, int year);

// One month back or forward; the day is kept at 28 or less so every month has it, and becomes today's day
// again when the step lands on today's month.
TCalendarDay calendarPreviousMonth(TCalendarDay shown, const TCalendarDay& today);
TCalendarDay calendarNextMonth(TCalendarDay shown, const TCalendarDay& today);
// One year back or forward within 1900..2200; a day above 28 becomes 1.
TCalendarDay calendarPreviousYear(TCalendarDay shown, const TCalendarDay& today);
TCalendarDay calendarNextYear(TCalendarDay shown, const TCalendarDay& today);

// The panel's bounds: its size from the notebook's size, its place from the stored relative left and top,
// kept from running past the notebook's right and bottom edges.
TBounds getCalendarBounds(const QRect& notebook, const TBounds& relativePosition);
// The panel put back fully inside the notebook after a move.
TBounds keepCalendarInsideNotebook(TBounds panel, const QRect& notebook);

struct TCalendarPanelLayout {
    TBounds monthLeft;
    TBounds monthMiddle;
    TBounds monthRight;
    TBounds grid;
};
TCalendarPanelLayout calendarPanelLayout(int32_t panelWidth, int32_t panelHeight);
