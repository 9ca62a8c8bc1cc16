/*
 * Pure rules of the calendar panel: stepping the shown day by month or year, the caption for a
 * month, and the panel's and its buttons' rectangles derived from the notebook's rectangle. Each
 * browsing step ends in backAtToday, so any step that lands on today's month shows today's day
 * again. The geometry functions take pixel rectangles and clamp the panel against the notebook's
 * edges.
 */
#include "appointments/CalendarPanelRules.h"

#include "shared/CoordinatesLibrary.h"

#include <QDate>
#include <algorithm>

QString calendarMonthCaption(int month, int year)
{
    static const char* const words[]
        = {"Jan ", "Feb ", "Mar ", "April ", "May ", "June ", "July ", "Aug ", "Sept ", "Oct ", "Nov ", "Dec "};
    // A month out of range, such as 0 or 13, gets January's or December's word instead of reading
    // outside the table.
    const int m = std::clamp(month, 1, 12);
    return QString::fromLatin1(words[m - 1]) + QString::number(year);
}

namespace {
// Only the day is restored, and only when both month and year match today's.
TCalendarDay backAtToday(TCalendarDay d, const TCalendarDay& today)
{
    if (d.month == today.month && d.year == today.year)
        d.day = today.day;
    return d;
}
} // namespace

TCalendarDay calendarPreviousMonth(TCalendarDay shown, const TCalendarDay& today)
{
    // The day is capped before the step, e.g. 31 Jan becomes 28 Feb; no lower year limit applies
    // here, unlike the year steps.
    shown.day = std::min(shown.day, 28);
    if (shown.month <= 1) {
        shown.month = 12;
        --shown.year;
    } else {
        --shown.month;
    }
    return backAtToday(shown, today);
}

TCalendarDay calendarNextMonth(TCalendarDay shown, const TCalendarDay& today)
{
    shown.day = std::min(shown.day, 28);
    if (shown.month >= 12) {
        shown.month = 1;
        ++shown.year;
    } else {
        ++shown.month;
    }
    return backAtToday(shown, today);
}

TCalendarDay calendarPreviousYear(TCalendarDay shown, const TCalendarDay& today)
{
    // A day above 28 becomes 1, not 28, e.g. 29 Feb 2024 goes to 1 Feb 2023.
    if (shown.day > 28)
        shown.day = 1;
    // At the first year the year stays, but today's day can still be restored.
    if (shown.year > CALENDAR_FIRST_YEAR)
        --shown.year;
    return backAtToday(shown, today);
}

TCalendarDay calendarNextYear(TCalendarDay shown, const TCalendarDay& today)
{
    if (shown.day > 28)
        shown.day = 1;
    if (shown.year < CALENDAR_LAST_YEAR)
        ++shown.year;
    return backAtToday(shown, today);
}

TBounds getCalendarBounds(const QRect& notebook, const TBounds& relativePosition)
{
    TBounds b;
    // Notebook 800x600 gives 100 raised to 120 wide and 120 high.
    b.width = std::max(notebook.width() / 8, 120);
    b.height = std::max(notebook.height() / 5, 120);
    b.left = relativeToPixels(relativePosition.left, notebook.width(), false) + notebook.left();
    b.top = relativeToPixels(relativePosition.top, notebook.height(), false) + notebook.top();
    // Only the right and bottom edges are clamped here; keepCalendarInsideNotebook also holds the
    // left and top.
    b.left = std::min(b.left, notebook.left() + notebook.width() - b.width);
    b.top = std::min(b.top, notebook.top() + notebook.height() - b.height);
    return b;
}

TBounds keepCalendarInsideNotebook(TBounds panel, const QRect& notebook)
{
    // Min comes before max, so a panel larger than the notebook keeps its left and top at the
    // notebook's.
    panel.left = std::min(panel.left, notebook.left() + notebook.width() - panel.width);
    panel.top = std::min(panel.top, notebook.top() + notebook.height() - panel.height);
    panel.left = std::max(panel.left, notebook.left());
    panel.top = std::max(panel.top, notebook.top());
    return panel;
}

TCalendarPanelLayout calendarPanelLayout(int32_t panelWidth, int32_t panelHeight)
{
    TCalendarPanelLayout l;
    // For 700x360: w=100, h=40; monthLeft {3,3,100,40}, monthMiddle starts at 106 and is 486 wide,
    // monthRight starts at 595, grid {1,46,697,313}.
    const int32_t w = panelWidth / 7;
    const int32_t h = panelHeight / 9;
    l.monthLeft = {3, 3, w, h};
    l.monthMiddle = {3 + w + 3, 3, panelWidth - 2 * w - 2 * 3 - 8, h};
    l.monthRight = {l.monthMiddle.left + l.monthMiddle.width + 3, 3, w, h};
    l.grid = {1, h + 6, panelWidth - 3, panelHeight - 1 - (h + 6)};
    return l;
}
