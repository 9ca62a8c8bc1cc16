#include "appointments/AppointmentGridRules.h"

#include "shared/CoordinatesLibrary.h"
#include "shared/ReminderDates.h"

#include <QLocale>
#include <algorithm>

namespace {

// Colours are kept as the settings write them: 0xBBGGRR.
QColor bgr(uint32_t value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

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
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// "Mar-04 (Mon)", with the year in front when asked.
QString shortDateText(const QDate& date, bool withYear)
{
    const QLocale locale;
    QString text = locale.monthName(date.month(), QLocale::ShortFormat) + u'-' + twoDigits(date.day())
        + QStringLiteral(" (") + locale.dayName(date.dayOfWeek(), QLocale::ShortFormat) + u')';
    return withYear ? QString::number(date.year()) + u'-' + text : text;
}

} // namespace

bool isAnniversary(const TReminderEntry& entry)
{
    return entry.reminderRepetitionTerm == YEARLY && entry.reminderBirthYear != 0;
}

int reminderIconCode(const TReminderEntry& entry)
{
    static constexpr int codes[3][6] = {{3, 6, 7, 8, 14, 15}, {0, 1, 2, 5, 12, 13}, {4, 9, 10, 11, 16, 17}};
    const int p = priorityIndex(entry.reminderPriority);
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
    if (date.year() > today.year())
        return shortDateText(date, true);
    static const char* const names[]
        = {"Day before yesterday, ", "Yesterday, ", "Today, ", "Tomorrow, ", "Day after tomorrow, "};
    const qint64 distance = date.toJulianDay() - today.toJulianDay();
    if (distance >= -2 && distance <= 2)
        return QLatin1String(names[distance + 2]) + weekdayMonthDayText(date);
    return shortDateText(date, false);
}

QString reminderSubjectText(const TReminderEntry& entry)
{
    if (!isAnniversary(entry))
        return entry.reminderSubject;
    return entry.reminderSubject + QStringLiteral(" (")
        + QString::number(entry.reminderYear - int(entry.reminderBirthYear)) + QStringLiteral(" Years)");
}

std::array<QString, REMINDER_GRID_COLUMNS> reminderRowTexts(TReminderEntry entry, const QDate& today)
{
    const QDate date = entryDate(entry);
    return {QString::number(reminderIconCode(entry)), reminderDateText(date, today),
        formatHourMinute(entry.reminderHour, entry.reminderMinute), reminderSubjectText(entry), entry.reminderLocation,
        entry.reminderPriority};
}

TReminderCellStyle reminderCellStyle(const QString& dateText, const QString& priority, int col, bool selected)
{
    TReminderCellStyle style;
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
    if (priority == u"High") {
        background(0xD9D9FF);
        style.bold = true;
    }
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
    if (cell.width() < pictureWidth)
        return cell.left() + 1;
    return cell.left() + (cell.width() - pictureWidth) / 2;
}

void adjustAllColumnWidths(TReminderColumnWidths& widths, const std::function<int(int col)>& widestText,
    int gridLineWidth)
{
    for (int c = 0; c < REMINDER_GRID_COLUMNS; ++c) {
        int width;
        if (c == 0)
            width = REMINDER_ICON_COLUMN_WIDTH;
        else if (widths[size_t(c)] < 0)
            width = 0;
        else
            width = widestText(c);
        if (width > 10)
            widths[size_t(c)] = width + gridLineWidth + 5;
    }
}

void adjustAllColumnWidthsWithEvenSpace(TReminderColumnWidths& w, int viewportWidth, int gridLineWidth,
    const TReminderColumnNeeds& needs)
{
    const auto visible = [&](int c) { return w[size_t(c)] >= 0; };
    static constexpr TReminderColumnWidths floors{0, 28, 5, 15, 20, 15};
    TReminderColumnWidths least{}, share{}, whole{};
    int visibleCount = 0;
    int wholes = 0;
    for (size_t c = 1; c < REMINDER_GRID_COLUMNS; ++c) {
        least[c] = std::max(floors[c], needs.least[c]);
        share[c] = std::max(least[c], needs.share[c]);
        whole[c] = std::max(share[c], needs.whole[c]);
        if (w[c] >= 0) {
            ++visibleCount;
            wholes += whole[c];
        }
    }
    w[0] = REMINDER_ICON_COLUMN_WIDTH;
    if (visibleCount == 0)
        return;
    const int usable = viewportWidth - REMINDER_ICON_COLUMN_WIDTH - gridLineWidth * (visibleCount + 1);
    // Moves column c towards a level by at most amount, and counts it off.
    const auto towards = [&](int c, const TReminderColumnWidths& level, int& amount) {
        if (!visible(c) || amount <= 0)
            return;
        int& width = w[size_t(c)];
        const int step = std::min(std::abs(level[size_t(c)] - width), amount);
        width += level[size_t(c)] > width ? step : -step;
        amount -= step;
    };

    if (usable <= wholes) {
        // Short of room: the widths follow from the room alone. Each column has its least (the grid scrolls
        // sideways when even that is too much); what is left makes the date, the priority bar and a readable
        // location whole, and then goes to the subject's and the location's longer texts, cut with "...".
        int room = usable;
        for (int c = 1; c < REMINDER_GRID_COLUMNS; ++c)
            if (visible(c)) {
                w[size_t(c)] = least[size_t(c)];
                room -= least[size_t(c)];
            }
        for (int c : {1, 5, 4})
            towards(c, share, room);
        for (int c : {3, 4})
            towards(c, whole, room);
        return;
    }
    // Room for every text: each column keeps at least its whole need, and the free width is spread evenly
    // as the user's own widths allow.
    int used = 0;
    for (int c = 1; c < REMINDER_GRID_COLUMNS; ++c)
        if (visible(c)) {
            w[size_t(c)] = std::max(w[size_t(c)], whole[size_t(c)]);
            used += w[size_t(c)];
        }
    if (used > usable) {
        int excess = used - usable;
        const int each = excess / visibleCount;
        for (int c : {1, 2, 4, 5}) {
            int notGiven = each;
            towards(c, whole, notGiven);
            excess -= each - notGiven;
        }
        // What the others could not give comes from the subject, then from whoever still has more.
        for (int c : {3, 4, 1, 5, 2})
            towards(c, whole, excess);
    } else if (used < usable) {
        int room = usable - used;
        const int each = room / visibleCount;
        for (int c : {1, 2, 4, 5})
            if (visible(c)) {
                w[size_t(c)] += each;
                room -= each;
            }
        // The rest to the subject, or to the first column shown when it is hidden.
        for (int c : {3, 1, 2, 4, 5})
            if (visible(c)) {
                w[size_t(c)] += room;
                break;
            }
    }
}

bool switchReminderColumn(std::array<bool, 5>& checked, TReminderColumnWidths& widths, int tag)
{
    if (tag < 1 || tag > 5)
        return false;
    bool& item = checked[size_t(tag - 1)];
    if (item) {
        if (std::count(checked.begin(), checked.end(), true) <= 1)
            return false;
        item = false;
        widths[size_t(tag)] = -1;
        return true;
    }
    item = true;
    widths[size_t(tag)] = 100;
    if (tag > 1 && widths[size_t(tag - 1)] > 25)
        widths[size_t(tag - 1)] -= 20;
    return true;
}

TBounds clampReminderBounds(TBounds b, const QRect& notebook)
{
    // The size first, so that the position limit keeps the whole panel inside.
    b.width = std::clamp(b.width, notebook.width() / 5, std::max(notebook.width(), notebook.width() / 5));
    b.height = std::clamp(b.height, notebook.height() / 5, std::max(notebook.height(), notebook.height() / 5));
    b.left = std::max(notebook.left(), std::min(b.left, notebook.left() + notebook.width() - b.width));
    b.top = std::max(notebook.top(), std::min(b.top, notebook.top() + notebook.height() - b.height));
    return b;
}

TBounds getReminderBounds(const TBounds& relative, const QRect& notebook)
{
    TBounds b = relativeRectToPixels(relative, notebook.size(), true);
    b.left += notebook.left();
    b.top += notebook.top();
    return clampReminderBounds(b, notebook);
}

TBounds reminderBoundsToRelative(const TBounds& bounds, const QRect& notebook)
{
    return pixelRectToRelative({bounds.left - notebook.left(), bounds.top - notebook.top(), bounds.width,
                                   bounds.height},
        notebook.size(), true);
}

int remapReminderZone(int zone, bool onHeader)
{
    if (onHeader) {
        switch (zone) {
        case 6: return 9;
        case 7: return 8;
        case 5: return 4;
        default: return zone;
        }
    }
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
    if (zone == 9) {
        b.left += dx;
        b.top += dy;
        return b;
    }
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
    const bool bigEnough = b.width > notebook.width() / 5 && b.height > notebook.height() / 5;
    const bool inside = b.left >= notebook.left() && b.top >= notebook.top()
        && b.left + b.width <= notebook.left() + notebook.width()
        && b.top + b.height <= notebook.top() + notebook.height();
    return bigEnough && inside ? b : bounds;
}
