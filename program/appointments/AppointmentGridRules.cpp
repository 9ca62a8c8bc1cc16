/*
 * Holds the appointment grid's rules that need no widget. It builds a row's six cell texts and its
 * icon code, and picks each cell's colours. It spreads the view's width over the columns, either
 * fitted to their texts or shared evenly. It switches columns on and off and keeps the panel's
 * rectangle inside the notebook. Column indices follow the row texts: 0 icons, 1 date, 2 time, 3
 * subject, 4 location, 5 priority. Hidden columns carry width -1. The width rules use
 * kLowestWidths as the floor under every measured need.
 */
#include "appointments/AppointmentGridRules.h"

#include "shared/CoordinatesLibrary.h"
#include "shared/LoadSaveReminder.h"
#include "shared/ReminderDates.h"

#include <QLocale>
#include <algorithm>
#include <vector>

namespace {

// Narrower than these a column shows nothing useful, whatever its texts.
constexpr TReminderColumnWidths kLowestWidths{0, 28, 5, 15, 20, 15};

// Colours are kept as the settings write them: 0xBBGGRR.
QColor bgr(uint32_t value)
{
    // The low byte is red and the high byte is blue. For example, 0x0000FF gives QColor(255, 0,
    // 0).
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// Maps a priority to the row index used by the icon table and the priority bar. The match is exact
// and case-sensitive. Any other text gives -1.
int priorityIndex(const QString& priority)
{
    if (priority == u"High")
        return 0;
    if (priority == u"Normal")
        return 1;
    if (priority == u"Low")
        return 2;
    return -1;
}

QString twoDigits(int v)
{
    // Pads to two digits with a leading zero, so 4 becomes "04".
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// "Mar-04 (Mon)", with the year in front when asked.
QString shortDateText(const QDate& date, bool withYear)
{
    const QLocale locale;
    QString text = locale.monthName(date.month(), QLocale::ShortFormat) + u'-' + twoDigits(date.day())
        + QStringLiteral(" (") + locale.dayName(date.dayOfWeek(), QLocale::ShortFormat) + u')';
    // The year is prefixed only for a date in a later year than today, as decided by
    // reminderDateText.
    return withYear ? QString::number(date.year()) + u'-' + text : text;
}

} // namespace

bool isAnniversary(const TReminderEntry& entry)
{
    // A yearly appointment with birth year 0 counts as a plain repetition, not an anniversary.
    return entry.reminderRepetitionTerm == YEARLY && entry.reminderBirthYear != 0;
}

int reminderIconCode(const TReminderEntry& entry)
{
    // The row is the priority index (High, Normal, Low) and the column is the kind worked out
    // below. For example, a High anniversary with an alarm gives codes[0][5] = 15, which draws
    // HIGH, ALARM and BIRTHDAY.
    static constexpr int codes[3][6] = {{3, 6, 7, 8, 14, 15}, {0, 1, 2, 5, 12, 13}, {4, 9, 10, 11, 16, 17}};
    const int p = priorityIndex(entry.reminderPriority);
    // An unknown priority gives code 0, the same as a Normal one-off without an alarm, which draws
    // no picture.
    if (p < 0)
        return 0;
    const bool alarm = entry.reminderAlarmType != OFF;
    int kind;
    if (isAnniversary(entry))
        kind = alarm ? 5 : 4;
    else if (entry.reminderRepetitionTerm != NONE)
        kind = alarm ? 3 : 2;
    else
        kind = alarm ? 1 : 0;
    return codes[p][kind];
}

std::vector<TReminderIcon> reminderIconPictures(int code)
{
    // Codes outside 1..17, including 0, draw nothing.
    switch (code) {
    case 1: return {ICON_ALARM};
    case 2: return {ICON_REPETITION};
    case 3: return {ICON_HIGH};
    case 4: return {ICON_LOW};
    case 5: return {ICON_ALARM, ICON_REPETITION};
    case 6: return {ICON_HIGH, ICON_ALARM};
    case 7: return {ICON_HIGH, ICON_REPETITION};
    case 8: return {ICON_HIGH, ICON_ALARM, ICON_REPETITION};
    case 9: return {ICON_LOW, ICON_ALARM};
    case 10: return {ICON_LOW, ICON_REPETITION};
    case 11: return {ICON_LOW, ICON_ALARM, ICON_REPETITION};
    case 12: return {ICON_BIRTHDAY};
    case 13: return {ICON_ALARM, ICON_BIRTHDAY};
    case 14: return {ICON_HIGH, ICON_BIRTHDAY};
    case 15: return {ICON_HIGH, ICON_ALARM, ICON_BIRTHDAY};
    case 16: return {ICON_LOW, ICON_BIRTHDAY};
    case 17: return {ICON_LOW, ICON_ALARM, ICON_BIRTHDAY};
    default: return {};
    }
}

QString reminderDateText(const QDate& date, const QDate& today)
{
    // The year check comes before the near-day names. So a date one day ahead that falls in the
    // next year shows with its year rather than as "Tomorrow".
    if (date.year() > today.year())
        return shortDateText(date, true);
    static const char* const names[]
        = {"Day before yesterday, ", "Yesterday, ", "Today, ", "Tomorrow, ", "Day after tomorrow, "};
    // The difference in Julian days counts calendar days, so times of day play no part.
    const qint64 distance = date.toJulianDay() - today.toJulianDay();
    // A distance of -2..2 indexes names at distance + 2. For example, a distance of 1 picks
    // "Tomorrow, ".
    if (distance >= -2 && distance <= 2)
        return QLatin1String(names[distance + 2]) + weekdayMonthDayText(date);
    return shortDateText(date, false);
}

QString reminderSubjectText(const TReminderEntry& entry)
{
    if (!isAnniversary(entry))
        return entry.reminderSubject;
    // The age is reminderYear minus the birth year. For example, a reminderYear 30 above the birth
    // year appends " (30 Years)".
    return entry.reminderSubject + QStringLiteral(" (")
        + QString::number(entry.reminderYear - int(entry.reminderBirthYear)) + QStringLiteral(" Years)");
}

// The entry is taken by value, so whatever entryDate does to it stays local to this call.
std::array<QString, REMINDER_GRID_COLUMNS> reminderRowTexts(TReminderEntry entry, const QDate& today)
{
    const QDate date = entryDate(entry);
    // The cell order must match the grid's columns: icon code, date, time, subject, location,
    // priority.
    return {QString::number(reminderIconCode(entry)), reminderDateText(date, today),
        formatHourMinute(entry.reminderHour, entry.reminderMinute), reminderSubjectText(entry), entry.reminderLocation,
        entry.reminderPriority};
}

TReminderCellStyle reminderCellStyle(const QString& dateText, const QString& priority, int col, bool selected)
{
    // The checks below run in order, and a later match overwrites the colours an earlier one set.
    TReminderCellStyle style;
    // A selected cell keeps an invalid background, so the selection colour shows through. Font
    // colours and bold still apply.
    auto background = [&](uint32_t colour) {
        if (!selected)
            style.background = bgr(colour);
    };
    const QColor red = bgr(0x0000FF), green = bgr(0x008000), grey = bgr(0x808080);
    // Case-sensitive on purpose: "Day after tomorrow" must not count as "Tomorrow".
    const bool today = dateText.contains(u"Today");
    if (today) {
        background(0xF5F5FF);
        style.font = red;
    }
    if (dateText.contains(u"Tomorrow")) {
        background(0xF5FFF5);
        if (col == 1)
            style.font = green;
    }
    if (dateText.contains(u"Day after tomorrow")) {
        background(0xF5FFFF);
        if (col == 1)
            style.font = green;
    }
    if (dateText.contains(u"Yesterday") || dateText.contains(u"Day before yesterday"))
        style.font = grey;
    // A High priority's background replaces any date background, and its text is bold in every
    // column.
    if (priority == u"High") {
        background(0xD9D9FF);
        style.bold = true;
    }
    // A Low row is greyed from the time column on, except on today's row, which keeps its red
    // font.
    if (priority == u"Low" && col >= 2 && !today)
        style.font = grey;
    return style;
}

TPriorityBar priorityBarFor(const QString& priority)
{
    switch (priorityIndex(priority)) {
    case 0: return TPriorityBar::RED;
    case 1: return TPriorityBar::NEUTRAL;
    case 2: return TPriorityBar::GREY;
    default: return TPriorityBar::NONE;
    }
}

int priorityBarLeft(const QRect& cell, int pictureWidth)
{
    // When the picture is wider than the cell, it starts one pixel in from the left.
    if (cell.width() < pictureWidth)
        return cell.left() + 1;
    // For example, a cell at left 10 and width 40 with a 20-pixel picture gives 10 + 10 = 20.
    return cell.left() + (cell.width() - pictureWidth) / 2;
}

void adjustAllColumnWidths(TReminderColumnWidths& widths, const std::function<int(int col)>& widestText,
    int gridLineWidth)
{
    for (int c = 0; c < REMINDER_GRID_COLUMNS; ++c) {
        int width;
        // Column 0 always measures REMINDER_ICON_COLUMN_WIDTH plus the padding, whatever its
        // texts.
        if (c == 0)
            width = REMINDER_ICON_COLUMN_WIDTH;
        else if (widths[size_t(c)] < 0)
            width = 0;
        else
            width = widestText(c);
        // Widths of 10 or less leave the column as it was. Otherwise the text gets a grid line and
        // 5 pixels of padding, so a 60-pixel text with 1-pixel lines gives 66.
        if (width > 10)
            widths[size_t(c)] = width + gridLineWidth + 5;
    }
}

void adjustAllColumnWidthsWithEvenSpace(TReminderColumnWidths& w, int viewportWidth, int gridLineWidth,
    const TReminderColumnNeeds& needs, int draggedColumn)
{
    // The icon column is reset on every call, even when nothing else is shown.
    w[0] = REMINDER_ICON_COLUMN_WIDTH;
    const TReminderColumnWidths& lowest = kLowestWidths;
    // Only the subject (3) and the location (4) may be narrower than their whole need.
    const auto isShared = [](int c) { return c == 3 || c == 4; };
    std::vector<int> fixed, shared;
    // whole is never below kLowestWidths. floor lies between the lowest width and whole for the
    // shared columns, and equals whole for the others.
    TReminderColumnWidths whole{}, floor{};
    for (int c = 1; c < REMINDER_GRID_COLUMNS; ++c) {
        const auto i = size_t(c);
        if (w[i] < 0)
            continue;
        whole[i] = std::max(lowest[i], needs.whole[i]);
        floor[i] = isShared(c) ? std::clamp(needs.floor[i], lowest[i], whole[i]) : whole[i];
        (isShared(c) ? shared : fixed).push_back(c);
    }
    if (fixed.empty() && shared.empty())
        return;
    // Counted before the move below, so the grid lines still cover every shown column.
    const int shownCount = int(fixed.size() + shared.size());
    if (shared.empty()) {
        // Without subject and location the first column shown takes the rest.
        shared.push_back(fixed.front());
        fixed.erase(fixed.begin());
    }
    int sharedWhole = 0;
    for (int c : shared)
        sharedWhole += whole[size_t(c)];
    // One grid line per shown column, plus one for the icon column.
    int rest = viewportWidth - REMINDER_ICON_COLUMN_WIDTH - gridLineWidth * (shownCount + 1);
    for (int c : fixed) {
        // A fixed column wider than its need keeps that width for now.
        w[size_t(c)] = std::max(w[size_t(c)], whole[size_t(c)]);
        rest -= w[size_t(c)];
    }
    // What a column holds beyond its need goes back before any text is cut: the priority bar's first.
    for (int c : {5, 2, 1}) {
        // The give-back stops as soon as the shared columns fit uncut. Only shown fixed columns
        // give anything back.
        if (rest >= sharedWhole || std::find(fixed.begin(), fixed.end(), c) == fixed.end())
            continue;
        // A column gives back its surplus over its need, but no more than the shared columns still
        // lack.
        const int back = std::min(w[size_t(c)] - whole[size_t(c)], sharedWhole - rest);
        w[size_t(c)] -= back;
        rest += back;
    }
    if (rest >= sharedWhole) {
        // A single shared column gets everything left. This includes the first fixed column moved
        // there when neither the subject nor the location is shown.
        if (shared.size() == 1) {
            w[size_t(shared.front())] = rest;
            return;
        }
        // kept and other are 3 and 4 in either order, since 7 - 3 = 4.
        const size_t kept = draggedColumn == 3 ? 3 : 4;
        const size_t other = 7 - kept;
        // The upper bound is never below the lower one here, because rest is at least whole[3] +
        // whole[4].
        w[kept] = std::clamp(w[kept], whole[kept], rest - whole[other]);
        w[other] = rest - w[kept];
        return;
    }
    // Texts are cut: each its floor, then evenly towards their whole needs, the odd pixel to the subject.
    // Below the floors the columns pass the grid's edge and it scrolls sideways.
    for (int c : shared) {
        w[size_t(c)] = floor[size_t(c)];
        rest -= floor[size_t(c)];
    }
    // Each round gives every cut column up to rest / count, but at least 1 pixel. The subject
    // comes first in shared, so it takes a last odd pixel. For example, 5 pixels between two cut
    // columns go 2 and 2, then 1 to the subject.
    while (rest > 0) {
        const auto cut = [&](int c) { return w[size_t(c)] < whole[size_t(c)]; };
        const int count = int(std::count_if(shared.begin(), shared.end(), cut));
        // The loop ends once every shared column has its whole need, even if pixels remain. If
        // rest is already 0 or below after the floors, no round runs.
        if (count == 0)
            break;
        const int each = std::max(1, rest / count);
        for (int c : shared) {
            const int give = std::min({whole[size_t(c)] - w[size_t(c)], each, rest});
            w[size_t(c)] += give;
            rest -= give;
        }
    }
}

int reminderWholeRowWidth(const TReminderColumnNeeds& needs, const std::array<bool, 5>& shown, int gridLineWidth)
{
    // Uses the same whole and floor as adjustAllColumnWidthsWithEvenSpace, so the two agree on a
    // row's width.
    const auto whole = [&](int c) { return std::max(kLowestWidths[size_t(c)], needs.whole[size_t(c)]); };
    const auto floor = [&](int c) { return std::clamp(needs.floor[size_t(c)], kLowestWidths[size_t(c)], whole(c)); };
    int width = REMINDER_ICON_COLUMN_WIDTH + gridLineWidth;
    // shown is indexed from column 1, so column c is shown[c - 1].
    for (int c : {1, 2, 5})
        if (shown[size_t(c - 1)])
            width += whole(c) + gridLineWidth;
    // The location's floor and grid line count whether or not the location is shown.
    width += floor(4) + gridLineWidth;
    if (shown[2]) {
        // Beyond their floors a shown location and the subject share the room evenly: the subject's extra
        // counts twice then.
        const int extra = std::max(0, std::min(needs.subjectOpening, whole(3)) - floor(3));
        // For example, with a subject floor of 40 and an opening of 70, the extra is 30. With the
        // location shown this adds 40 + 60 plus a grid line.
        width += floor(3) + (shown[3] ? 2 : 1) * extra + gridLineWidth;
    }
    return width;
}

bool isFirstStartReminderPlace(const TBounds& relative)
{
    // Exact equality with the default position: any move or resize makes this false.
    return relative == defaultReminderConfig().reminderConfigMainReminderPosition;
}

TBounds firstStartReminderBounds(const QRect& firstStart, const QRect& notebook, int panelWidth)
{
    // The right edge stays put while the panel widens to the left.
    const int right = firstStart.left() + firstStart.width();
    TBounds b{0, firstStart.top(), 0, firstStart.height()};
    // The panel is never narrower than its first-start rectangle. For example, with right 700,
    // notebook left 100 and panelWidth 400, the width is max(200, min(400, 600)) = 400 and left
    // becomes 300.
    b.width = std::max(firstStart.width(), std::min(panelWidth, right - notebook.left()));
    b.left = right - b.width;
    return clampReminderBounds(b, notebook);
}

bool switchReminderColumn(std::array<bool, 5>& checked, TReminderColumnWidths& widths, int tag)
{
    if (tag < 1 || tag > 5)
        return false;
    // Tag t switches checked[t - 1] and column t's width.
    bool& item = checked[size_t(tag - 1)];
    if (item) {
        // Hiding the only checked column is refused, and nothing changes.
        if (std::count(checked.begin(), checked.end(), true) <= 1)
            return false;
        item = false;
        widths[size_t(tag)] = -1;
        return true;
    }
    item = true;
    // A newly shown column starts at 100 pixels, and the column to its left gives up 20 when it
    // has more than 25. Tag 1 never shrinks the icon column.
    widths[size_t(tag)] = 100;
    if (tag > 1 && widths[size_t(tag - 1)] > 25)
        widths[size_t(tag - 1)] -= 20;
    return true;
}

TBounds clampReminderBounds(TBounds b, const QRect& notebook)
{
    // The size first, so that the position limit keeps the whole panel inside.
    b.width = std::clamp(b.width, notebook.width() / 5, std::max(notebook.width(), notebook.width() / 5));
    // The max keeps the upper bound from falling below the fifth, which std::clamp requires.
    b.height = std::clamp(b.height, notebook.height() / 5, std::max(notebook.height(), notebook.height() / 5));
    // Because the size is already clamped, this upper limit is never left of the notebook's left
    // edge.
    b.left = std::max(notebook.left(), std::min(b.left, notebook.left() + notebook.width() - b.width));
    b.top = std::max(notebook.top(), std::min(b.top, notebook.top() + notebook.height() - b.height));
    return b;
}

TBounds getReminderBounds(const TBounds& relative, const QRect& notebook)
{
    // The conversion works in the notebook's own coordinates. The notebook's origin is then added
    // to place the result in its parent.
    TBounds b = relativeRectToPixels(relative, notebook.size(), true);
    b.left += notebook.left();
    b.top += notebook.top();
    return clampReminderBounds(b, notebook);
}

TBounds reminderBoundsToRelative(const TBounds& bounds, const QRect& notebook)
{
    // The inverse of getReminderBounds: the notebook's origin is taken off before the conversion.
    return pixelRectToRelative({bounds.left - notebook.left(), bounds.top - notebook.top(), bounds.width,
                                   bounds.height},
        notebook.size(), true);
}

// Zones read off dragReminderBounds: 1 top-left, 2 top, 3 top-right, 4 right, 5 bottom-right, 6
// bottom, 7 bottom-left, 8 left, 9 move.
int remapReminderZone(int zone, bool onHeader)
{
    // On the header, the bottom edge moves the panel, and its corners become the plain side edges.
    if (onHeader) {
        switch (zone) {
        case 6: return 9;
        case 7: return 8;
        case 5: return 4;
        default: return zone;
        }
    }
    // Elsewhere, the top edge and its corners are remapped the same way.
    switch (zone) {
    case 2: return 9;
    case 1: return 8;
    case 3: return 4;
    default: return zone;
    }
}

TBounds dragReminderBounds(const TBounds& bounds, int zone, int dx, int dy, const QRect& notebook)
{
    TBounds b = bounds;
    // A move is returned unchecked, with no size or notebook test.
    if (zone == 9) {
        b.left += dx;
        b.top += dy;
        return b;
    }
    // Left-edge zones shift the left and shrink the width by the same amount, so the right edge
    // stays.
    if (zone == 1 || zone == 7 || zone == 8) {
        b.left += dx;
        b.width -= dx;
    }
    if (zone == 3 || zone == 4 || zone == 5)
        b.width += dx;
    if (zone == 1 || zone == 2 || zone == 3) {
        b.top += dy;
        b.height -= dy;
    }
    if (zone == 5 || zone == 6 || zone == 7)
        b.height += dy;
    // Strictly more than a fifth each way, and fully inside the notebook. Otherwise the step is
    // dropped and the old bounds come back whole.
    const bool bigEnough = b.width > notebook.width() / 5 && b.height > notebook.height() / 5;
    const bool inside = b.left >= notebook.left() && b.top >= notebook.top()
        && b.left + b.width <= notebook.left() + notebook.width()
        && b.top + b.height <= notebook.top() + notebook.height();
    return bigEnough && inside ? b : bounds;
}
