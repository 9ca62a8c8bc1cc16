/*
 * Turns the list's first appointment and the current time into the bar's text, colours and flags,
 * and works out where the bar sits and how its parts are laid out. previewDateLook picks one case
 * from the whole days between today and the appointment, and within today from the hour and
 * minute. The anonymous helpers fill the colour fields from fixed 0x00BBGGRR values. The geometry
 * functions keep no state: getPreviewDateBounds turns stored relative bounds into pixels inside
 * the client area, keepPreviewDateOffTabs moves a bar off the tabs row, and previewDateBarLayout
 * splits a bar width into its parts.
 */
#include "appointments/NextAppointmentBarRules.h"

#include "shared/CoordinatesLibrary.h"
#include "shared/ReminderDates.h"

#include <QColor>
#include <QLocale>
#include <algorithm>

QColor colorFromBgr(uint32_t bgr)
{
    // The low byte is red and the third byte is blue, so 0x0000FF gives QColor(255, 0, 0), the
    // colour of TODAY_TEXT.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

namespace {
constexpr uint32_t MISSED_BG = 0xC0C0C0, MISSED_HOVER = 0xD7D7D7, MISSED_TEXT = 0x5C5C5C;
constexpr uint32_t TODAY_HOVER = 0xDAD9FF, TODAY_TEXT = 0x0000FF;

TPreviewDateLook look(uint32_t bg, uint32_t hover, uint32_t text, QString words)
{
    TPreviewDateLook l;
    l.background = bg;
    l.hover = hover;
    l.textColor = text;
    l.text = std::move(words);
    return l;
}

// Every missed date gets the same grey colours and blinks.
TPreviewDateLook missed(QString words)
{
    TPreviewDateLook l = look(MISSED_BG, MISSED_HOVER, MISSED_TEXT, std::move(words));
    l.blinking = true;
    return l;
}

TPreviewDateLook todayLook(uint32_t bg, QString words)
{
    return look(bg, TODAY_HOVER, TODAY_TEXT, std::move(words));
}
} // namespace

TPreviewDateLook previewDateLook(const TReminderEntry* first, const QDateTime& now)
{
    if (!first)
        return look(0xC0C0C0, 0xD7D7D7, 0x808080, QStringLiteral("No appointments registered"));
    // The date is repaired on a copy because entryDate repairs the entry it is given in place; the
    // caller's appointment is left unchanged.
    TReminderEntry e = *first;
    const QDate date = entryDate(e);
    const QDate today = now.date();
    const QString& subject = e.reminderSubject;
    const QString time = formatHourMinute(e.reminderHour, e.reminderMinute);
    const QLocale locale;
    // The count is in calendar days and ignores the time: an appointment at 00:10 tomorrow, seen
    // at 23:50 today, gives 1.
    const qint64 days = today.daysTo(date);

    if (days < 0) {
        if (days == -1)
            return missed(QStringLiteral("You have missed a date yesterday: %1").arg(subject));
        if (days == -2)
            return missed(QStringLiteral("Date missed the day before yesterday: %1").arg(subject));
        return missed(QStringLiteral("You have missed a date: %1").arg(subject));
    }
    if (days == 0) {
        const int hour = now.time().hour();
        const int minute = now.time().minute();
        // The cases for today run from earliest to latest: an hour already past, a minute already
        // past in this hour, due in this minute or the next, later in this hour, in the next hour,
        // and later today.
        if (e.reminderHour < hour) {
            TPreviewDateLook l
                = todayLook(0xFFFFFF, QStringLiteral("You have missed in the last hours: %1").arg(subject));
            l.blinking = true;
            return l;
        }
        if (e.reminderHour == hour) {
            if (e.reminderMinute < minute) {
                TPreviewDateLook l
                    = todayLook(0xFFFFFF, QStringLiteral("You have missed in the last minutes: %1").arg(subject));
                l.blinking = true;
                return l;
            }
            // Due in this minute or the next: at 14:30, an appointment at 14:30 or 14:31 reads as
            // now, while one at 14:35 gives the text for 5 minutes ahead.
            if (e.reminderMinute <= minute + 1) {
                TPreviewDateLook l = todayLook(0xE1E1FF, QStringLiteral("Attention! Now is a date: %1").arg(subject));
                l.bold = l.blinking = l.attention = true;
                return l;
            }
            TPreviewDateLook l = todayLook(0xE1E1FF,
                QStringLiteral("Attention! In %1 minutes (at %2) is a date: %3")
                    .arg(e.reminderMinute - minute)
                    .arg(time, subject));
            l.bold = l.attention = true;
            return l;
        }
        // Any minute of the next hour lands here: at 14:59, an appointment at 15:00 gets the
        // next-hour text, not the minutes text.
        if (e.reminderHour == hour + 1) {
            TPreviewDateLook l = todayLook(0xE1E1FF,
                QStringLiteral("Attention! In the next hour at %1 is a date: %2").arg(time, subject));
            l.attention = true;
            return l;
        }
        return todayLook(0xE1E1FF, QStringLiteral("Today, at %1: %2").arg(time, subject));
    }
    // The weekday name comes from the default locale; this line is reached only for dates after
    // today.
    const QString weekday = locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
    if (days == 1)
        return look(0x00FF00, 0xB0FFAE, 0x008000, QStringLiteral("Date tomorrow (%1): %2").arg(weekday, subject));
    if (days == 2)
        return look(0xFFFFFF, 0xB0FFAE, 0x008000,
            QStringLiteral("Date at day after tomorrow (%1): %2").arg(weekday, subject));
    // Three or more days ahead; the date is formatted as ddd, MMM.dd in the default locale.
    return look(0xFFFFFF, 0xFEAFB4, 0xFF0000,
        QStringLiteral("In %1 days (%2): %3")
            .arg(days)
            .arg(locale.toString(date, QStringLiteral("ddd, MMM.dd")), subject));
}

int msToNextMinute(const QTime& now)
{
    // A little past the turn, so that a clock read at the wake-up shows the new minute.
    constexpr int kPastTheTurnMs = 50;
    // Example: at 12:00:45.300 this gives 60000 - 45300 + 50 = 14750 ms. Exactly on the minute it
    // gives 60050, and at 59.999 seconds it gives 51, so the result is never zero or less.
    return 60000 - (now.second() * 1000 + now.msec()) + kPastTheTurnMs;
}

TBounds getPreviewDateBounds(const TBounds& relative, QSize outerSize, int32_t layoutClientWidth,
    int32_t layoutClientHeight)
{
    TBounds b = relativeRectToPixels(relative, outerSize, false);
    // The height is fixed, whatever the stored relative height was.
    b.height = PREVIEW_DATE_HEIGHT;
    // Whole inside the client area: a position stored on a larger screen or window would leave the bar
    // partly below or beside the edge. Narrowed only where the client is narrower than the bar.
    b.width = std::clamp(b.width, PREVIEW_DATE_MIN_WIDTH, std::max(PREVIEW_DATE_MIN_WIDTH, layoutClientWidth));
    // Example: on a 640 x 480 client, a bar 200 wide at left 600 keeps its width and moves to left
    // 440. On a client 80 wide, the width stays at the minimum of 100 and left becomes 0.
    b.left = std::clamp(b.left, 0, std::max(0, layoutClientWidth - b.width));
    b.top = std::clamp(b.top, 0, std::max(0, layoutClientHeight - b.height));
    return b;
}

TBounds keepPreviewDateOffTabs(TBounds bar, const TBounds& tabs, const TBounds& deleteTab, int32_t layoutClientWidth)
{
    // Empty bounds (width or height zero or less) never overlap, so a missing tabs row or delete
    // button is ignored; edges that only touch do not count as overlap.
    const auto overlaps = [&bar](const TBounds& b) {
        return b.width > 0 && b.height > 0 && bar.left < b.left + b.width && b.left < bar.left + bar.width
            && bar.top < b.top + b.height && b.top < bar.top + bar.height;
    };
    if (!overlaps(tabs) && !overlaps(deleteTab))
        return bar;
    // In the same row between the last tab and the delete button when the bar fits there, moved no further
    // than it must; else just above the row.
    const int32_t from = tabs.width > 0 ? tabs.left + tabs.width : 0;
    const int32_t to = deleteTab.width > 0 ? deleteTab.left : layoutClientWidth;
    // Example: tabs end at 300, the delete button starts at 600, and a bar 200 wide sits at left
    // 250. It fits, so left becomes clamp(250, 300, 400) = 300.
    if (from + bar.width <= to) {
        bar.left = std::clamp(bar.left, from, to - bar.width);
        return bar;
    }
    // The bar goes above the higher of the two when both are present, and its top never goes below
    // 0.
    int32_t rowTop = tabs.height > 0 ? tabs.top : deleteTab.top;
    if (deleteTab.height > 0)
        rowTop = std::min(rowTop, deleteTab.top);
    bar.top = std::max(0, rowTop - bar.height);
    return bar;
}

TPreviewDateBarLayout previewDateBarLayout(int32_t barWidth)
{
    // From left to right: icon 27, text and background barWidth - 49, close 18, right border 4,
    // which add up to barWidth. For a width of 200, the close part starts at 178 and the border at
    // 196. The text sits 5 pixels down and is 20 high inside the 30-high bar.
    TPreviewDateBarLayout l;
    l.icon = {0, 0, 27, 30};
    l.text = {27, 5, barWidth - 49, 20};
    l.background = {27, 0, l.text.width, 30};
    l.close = {l.text.width + 27, 0, 18, 30};
    l.rightBorder = {l.close.left + 18, 0, 4, 30};
    return l;
}

int getPreviewDateDragState(bool onIcon, int x)
{
    return onIcon && x >= 0 && x < 10 ? 8 : 0;
}
