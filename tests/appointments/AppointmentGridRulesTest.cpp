#include "program/appointments/AppointmentGridRules.h"
#include "program/pages/FrameZones.h"

#include <QLocale>
#include <algorithm>
#include <map>
#include <gtest/gtest.h>

namespace {

class GridRules : public testing::Test {
protected:
    static void SetUpTestSuite() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

TReminderEntry entry(const char* priority, TReminderAlarmType alarm, TReminderRepetitionTerm term, int birthYear = 0)
{
    TReminderEntry e;
    e.reminderPriority = QString::fromLatin1(priority);
    e.reminderAlarmType = alarm;
    e.reminderRepetitionTerm = term;
    e.reminderBirthYear = uint16_t(birthYear);
    return e;
}

TEST_F(GridRules, IconCodeFollowsPriorityAlarmRepetitionAndAnniversary)
{
    struct Case {
        const char* priority;
        TReminderAlarmType alarm;
        TReminderRepetitionTerm term;
        int birth;
        int code;
    };
    const Case cases[] = {
        {"High", OFF, NONE, 0, 3},
        {"High", POPUP, NONE, 0, 6},
        {"High", OFF, DAILY, 0, 7},
        {"High", POPUP, WEEKLY, 0, 8},
        {"High", OFF, YEARLY, 1990, 14},
        {"High", POPUP, YEARLY, 1990, 15},
        {"Normal", OFF, NONE, 0, 0},
        {"Normal", POPUP, NONE, 0, 1},
        {"Normal", OFF, MONTHLY, 0, 2},
        {"Normal", POPUP, DAILY, 0, 5},
        {"Normal", OFF, YEARLY, 1990, 12},
        {"Normal", POPUP, YEARLY, 1990, 13},
        {"Low", OFF, NONE, 0, 4},
        {"Low", POPUP, NONE, 0, 9},
        {"Low", OFF, DAILY, 0, 10},
        {"Low", POPUP, DAILY, 0, 11},
        {"Low", OFF, YEARLY, 1990, 16},
        {"Low", POPUP, YEARLY, 1990, 17},
        // yearly without a birth year is a plain repetition; an unknown priority shows nothing
        {"Low", OFF, YEARLY, 0, 10},
        {"high", POPUP, DAILY, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reminderIconCode(entry(c.priority, c.alarm, c.term, c.birth)), c.code) << c.priority << c.birth;
}

TEST_F(GridRules, IconPicturesOfAnAnniversaryOfLowPriorityWithAlarm)
{
    EXPECT_EQ(reminderIconPictures(17), (std::vector<TReminderIcon>{ICON_LOW, ICON_ALARM, ICON_BIRTHDAY}));
    EXPECT_EQ(reminderIconPictures(8), (std::vector<TReminderIcon>{ICON_HIGH, ICON_ALARM, ICON_REPETITION}));
    EXPECT_TRUE(reminderIconPictures(0).empty());
    EXPECT_TRUE(reminderIconPictures(18).empty());
}

TEST_F(GridRules, DateTextsAroundToday)
{
    const QDate today(2026, 3, 4); // a Wednesday
    struct Case {
        QDate date;
        const char* text;
    };
    const Case cases[] = {
        {today, "Today, Wednesday (Mar.04)"},
        {today.addDays(1), "Tomorrow, Thursday (Mar.05)"},
        {today.addDays(2), "Day after tomorrow, Friday (Mar.06)"},
        {today.addDays(-1), "Yesterday, Tuesday (Mar.03)"},
        {today.addDays(-2), "Day before yesterday, Monday (Mar.02)"},
        {today.addDays(3), "Mar-07 (Sat)"},
        {QDate(2025, 12, 24), "Dec-24 (Wed)"},
        {QDate(2027, 2, 1), "2027-Feb-01 (Mon)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reminderDateText(c.date, today), QString::fromLatin1(c.text)) << c.date.toString().toStdString();
    // New Year's Day seen on New Year's Eve shows its year rather than "Tomorrow".
    EXPECT_EQ(reminderDateText(QDate(2027, 1, 1), QDate(2026, 12, 31)), u"2027-Jan-01 (Fri)");
}

TEST_F(GridRules, RowTextsRepairTheDateAndShowTheAge)
{
    TReminderEntry e = entry("Low", POPUP, YEARLY, 1990);
    e.reminderYear = 2026;
    e.reminderMonth = 2;
    e.reminderDay = 30; // repaired to the 28th
    e.reminderHour = 8;
    e.reminderMinute = 5;
    e.reminderSubject = QStringLiteral("Anna");
    e.reminderLocation = QStringLiteral("Home");
    const auto texts = reminderRowTexts(e, QDate(2026, 1, 10));
    EXPECT_EQ(texts[0], u"17");
    EXPECT_EQ(texts[1], u"Feb-28 (Sat)");
    EXPECT_EQ(texts[2], u"08:05");
    EXPECT_EQ(texts[3], u"Anna (36 Years)");
    EXPECT_EQ(texts[4], u"Home");
    EXPECT_EQ(texts[5], u"Low");
}

TEST_F(GridRules, CellStylesInTheOrderOfTheRules)
{
    const QColor red(0xFF, 0, 0), green(0, 0x80, 0), grey(0x80, 0x80, 0x80);
    struct Case {
        const char* date;
        const char* priority;
        int col;
        bool selected;
        QColor background;
        QColor font;
        bool bold;
    };
    const Case cases[] = {
        {"Today, Wednesday (Mar.04)", "Normal", 3, false, QColor(0xFF, 0xF5, 0xF5), red, false},
        {"Today, Wednesday (Mar.04)", "Normal", 3, true, QColor(), red, false},
        // a later rule takes the background, the font colour stays
        {"Today, Wednesday (Mar.04)", "High", 2, false, QColor(0xFF, 0xD9, 0xD9), red, true},
        {"Today, Wednesday (Mar.04)", "Low", 4, false, QColor(0xFF, 0xF5, 0xF5), red, false},
        {"Tomorrow, Thursday (Mar.05)", "Normal", 1, false, QColor(0xF5, 0xFF, 0xF5), green, false},
        {"Tomorrow, Thursday (Mar.05)", "Normal", 2, false, QColor(0xF5, 0xFF, 0xF5), QColor(), false},
        // "Day after tomorrow" is not "Tomorrow": its own background
        {"Day after tomorrow, Friday (Mar.06)", "Normal", 1, false, QColor(0xFF, 0xFF, 0xF5), green, false},
        {"Day before yesterday, Monday (Mar.02)", "Normal", 3, false, QColor(), grey, false},
        {"Yesterday, Tuesday (Mar.03)", "High", 3, false, QColor(0xFF, 0xD9, 0xD9), grey, true},
        {"Mar-07 (Sat)", "Low", 1, false, QColor(), QColor(), false},
        {"Mar-07 (Sat)", "Low", 5, false, QColor(), grey, false},
    };
    for (const Case& c : cases) {
        const TReminderCellStyle s
            = reminderCellStyle(QString::fromLatin1(c.date), QString::fromLatin1(c.priority), c.col, c.selected);
        SCOPED_TRACE(std::string(c.date) + " " + c.priority + " col " + std::to_string(c.col));
        EXPECT_EQ(s.background, c.background);
        EXPECT_EQ(s.font, c.font);
        EXPECT_EQ(s.bold, c.bold);
    }
}

TEST_F(GridRules, PriorityBarIsCentredOrAtTheLeftOfANarrowCell)
{
    EXPECT_EQ(priorityBarFor(QStringLiteral("High")), TPriorityBar::RED);
    EXPECT_EQ(priorityBarFor(QStringLiteral("Low")), TPriorityBar::GREY);
    EXPECT_EQ(priorityBarFor(QStringLiteral("Normal")), TPriorityBar::NEUTRAL);
    EXPECT_EQ(priorityBarFor(QStringLiteral("Urgent")), TPriorityBar::NONE);
    EXPECT_EQ(priorityBarLeft(QRect(100, 0, 89, 30), 69), 110);
    EXPECT_EQ(priorityBarLeft(QRect(100, 0, 40, 30), 69), 101);
}

TEST_F(GridRules, FittingColumnsToTheirTexts)
{
    TReminderColumnWidths w{0, 50, 50, -1, 50, 50};
    const int widest[] = {500, 120, 8, 300, 40, 11};
    adjustAllColumnWidths(
        w, [&](int col) { return widest[col]; }, 1);
    // column 0 is fixed, a hidden column stays hidden, a width of 10 or less keeps the old one
    EXPECT_EQ(w, (TReminderColumnWidths{97, 126, 50, -1, 46, 17}));
}

// The viewport that leaves room for columns 1..5 beside the icon column and a grid line after each column.
int viewportFor(int room, const TReminderColumnWidths& widths)
{
    return room + REMINDER_ICON_COLUMN_WIDTH
        + int(std::count_if(widths.begin(), widths.end(), [](int w) { return w >= 0; }));
}

TEST_F(GridRules, SpreadingFreeWidthWithoutNeeds)
{
    struct Case {
        const char* what;
        TReminderColumnWidths before;
        int room; // for columns 1..5
        TReminderColumnWidths after;
    };
    const Case cases[] = {
        // 100 more than used: 20 each
        {"narrow", {10, 60, 60, 60, 60, 60}, 400, {91, 80, 80, 80, 80, 80}},
        {"narrow, rest to the subject", {10, 60, 60, 60, 60, 60}, 403, {91, 80, 80, 83, 80, 80}},
        // Location hidden: one line less, and the four others share the free width
        {"location hidden", {91, 60, 60, 60, -1, 60}, 401, {91, 100, 100, 101, -1, 100}},
        {"equal", {10, 80, 80, 80, 80, 80}, 400, {91, 80, 80, 80, 80, 80}},
        // too wide by 103: 20 each, the subject the other 23
        {"wide", {91, 100, 100, 100, 100, 100}, 397, {91, 80, 80, 77, 80, 80}},
        // the date stops at 28 and the time at 5; what they cannot give comes from the subject
        {"wide, minimums", {91, 30, 10, 200, 100, 100}, 240, {91, 28, 5, 87, 60, 60}},
        // every column at its minimum: they pass the grid's edge
        {"wide, all at their minimums", {91, 28, 5, 20, 20, 20}, 0, {91, 28, 5, 15, 20, 15}},
    };
    for (const Case& c : cases) {
        TReminderColumnWidths w = c.before;
        adjustAllColumnWidthsWithEvenSpace(w, viewportFor(c.room, c.before), 1, {});
        EXPECT_EQ(w, c.after) << c.what;
    }
}

// What the columns of the first-start appointments ask at a 12 point serif font (the dates of the year ahead,
// bold) and at DejaVu Sans 9: five average characters of date, "00:00", the first eight characters of the
// subject and the location with "...", the headers, the bar.
const TReminderColumnNeeds kSerif12{{0, 54, 43, 97, 36, 38}, {0, 139, 43, 97, 97, 72}, {0, 139, 43, 600, 200, 72}};
const TReminderColumnNeeds kDejaVu9{{0, 39, 42, 84, 31, 33}, {0, 137, 42, 84, 84, 72}, {0, 137, 42, 470, 170, 72}};
const TReminderColumnWidths kStoredDefaults{91, 288, 36, 211, -1, 150};

TEST_F(GridRules, ANarrowGridCutsTheDateAndTheBarBeforeTheSubjectsShare)
{
    struct Case {
        const char* what;
        TReminderColumnWidths before;
        int room;
        TReminderColumnWidths after;
        const TReminderColumnNeeds& needs = kSerif12;
    };
    const Case cases[] = {
        // the first start's panel at 1366 x 768: the bar, then the date give way; the subject keeps its share
        {"first-start panel", kStoredDefaults, 239, {91, 61, 43, 97, -1, 38}},
        {"a stored subject of 15", {91, 139, 43, 15, -1, 72}, 239, {91, 61, 43, 97, -1, 38}},
        // widening gives the date back first, then the bar, then everything to the subject's longer text
        {"100 wider", {91, 61, 43, 97, -1, 38}, 339, {91, 139, 43, 97, -1, 60}},
        {"200 wider", {91, 139, 43, 97, -1, 60}, 439, {91, 139, 43, 185, -1, 72}},
        // beyond every need, evenly with the rest to the subject
        {"beyond every need", {91, 139, 43, 600, -1, 72}, 897, {91, 149, 53, 613, -1, 82}},
        // Location shown: its readable share comes after the bar and before more subject
        {"location", {91, 139, 43, 97, 36, 72}, 403, {91, 139, 43, 97, 52, 72}},
        {"location, narrower", {91, 139, 43, 150, 97, 72}, 340, {91, 126, 43, 97, 36, 38}},
        // narrower than the leasts: each keeps its least and the grid scrolls sideways
        {"narrowest", {91, 139, 43, 185, 97, 72}, 100, {91, 54, 43, 97, 36, 38}},
        // a subject wider than its share never keeps room that the date lacks
        {"unbalanced", {91, 60, 43, 200, -1, 72}, 375, {91, 139, 43, 121, -1, 72}},
        {"DejaVu Sans 9, first start", kStoredDefaults, 239, {91, 80, 42, 84, -1, 33}, kDejaVu9},
    };
    for (const Case& c : cases) {
        TReminderColumnWidths w = c.before;
        adjustAllColumnWidthsWithEvenSpace(w, viewportFor(c.room, c.before), 1, c.needs);
        EXPECT_EQ(w, c.after) << c.what;
    }
}

// Every width from far too narrow to wide, narrowing and widening step by step and from the stored defaults:
// the subject keeps its share and the time its need, the bar and the date give way only once the longer texts
// have, the columns fill the grid whenever the leasts fit, and where each column ends depends on the width
// alone, not on the way the grid got there.
TEST_F(GridRules, EveryWidthKeepsTheSubjectReadableWhicheverWayTheGridGotThere)
{
    for (const auto& [font, needs] : {std::pair{"serif 12", kSerif12}, std::pair{"DejaVu Sans 9", kDejaVu9}})
        for (const bool locationShown : {false, true}) {
            SCOPED_TRACE(std::string(font) + (locationShown ? ", location shown" : ""));
            TReminderColumnWidths stored = kStoredDefaults;
            if (locationShown)
                stored[4] = 100;
            int leasts = 0;
            int wholes = 0;
            for (size_t c = 1; c < REMINDER_GRID_COLUMNS; ++c)
                if (stored[c] >= 0) {
                    leasts += needs.least[c];
                    wholes += needs.whole[c];
                }
            const auto spread = [&](TReminderColumnWidths w, int room) {
                adjustAllColumnWidthsWithEvenSpace(w, viewportFor(room, stored), 1, needs);
                return w;
            };
            std::map<int, TReminderColumnWidths> narrowing;
            TReminderColumnWidths w = spread(stored, 900);
            for (int room = 900; room >= 50; --room)
                narrowing[room] = w = spread(w, room);
            TReminderColumnWidths before = w;
            for (int room = 50; room <= 900; ++room) {
                SCOPED_TRACE(room);
                w = spread(w, room);
                const TReminderColumnWidths fresh = spread(stored, room);
                if (room < wholes) {
                    EXPECT_EQ(w, fresh) << "widening";
                    EXPECT_EQ(narrowing[room], fresh) << "narrowing";
                    EXPECT_EQ(w[2], needs.least[2]) << "the time is wider than it needs while texts are cut";
                }
                EXPECT_GE(w[3], needs.least[3]);
                int used = 0;
                for (size_t c = 1; c < REMINDER_GRID_COLUMNS; ++c)
                    if (w[c] >= 0) {
                        used += w[c];
                        EXPECT_GE(w[c], needs.least[c]) << c;
                        EXPECT_GE(w[c], before[c]) << c << ": widening took from it";
                    }
                EXPECT_EQ(used, std::max(room, leasts));
                const bool cut = w[1] < needs.share[1] || w[5] < needs.share[5];
                if (cut) {
                    EXPECT_EQ(w[3], needs.least[3]) << "the subject kept more than its share";
                    if (locationShown) {
                        EXPECT_EQ(w[4], needs.least[4]) << "the location kept more than its least";
                    }
                }
                if (w[1] < needs.share[1]) {
                    EXPECT_EQ(w[5], needs.least[5]) << "the date was cut before the bar";
                }
                before = w;
            }
        }
}

TEST_F(GridRules, SpreadingWithoutVisibleColumnsOnlyFixesTheIconColumn)
{
    TReminderColumnWidths w{5, -1, -1, -1, -1, -1};
    adjustAllColumnWidthsWithEvenSpace(w, 400, 1, kSerif12);
    EXPECT_EQ(w, (TReminderColumnWidths{91, -1, -1, -1, -1, -1}));
}

TEST_F(GridRules, ColumnSwitches)
{
    std::array<bool, 5> checked{true, true, true, false, false};
    TReminderColumnWidths w{91, 80, 80, 80, 200, -1};
    // Priority shown beside a 200 wide Location: 100, and Location gives 20
    EXPECT_TRUE(switchReminderColumn(checked, w, 5));
    EXPECT_EQ(w[5], 100);
    EXPECT_EQ(w[4], 180);
    EXPECT_TRUE(checked[4]);
    // the neighbour gives nothing when it is 25 or less (or hidden)
    w[1] = 25;
    EXPECT_TRUE(switchReminderColumn(checked, w, 1));
    EXPECT_FALSE(checked[0]);
    EXPECT_EQ(w[1], -1);
    EXPECT_TRUE(switchReminderColumn(checked, w, 1));
    EXPECT_EQ(w[1], 100);
    EXPECT_EQ(w[0], 91);

    std::array<bool, 5> last{false, false, true, false, false};
    TReminderColumnWidths lw{91, -1, -1, 300, -1, -1};
    EXPECT_FALSE(switchReminderColumn(last, lw, 3));
    EXPECT_TRUE(last[2]);
    EXPECT_EQ(lw[3], 300);
    EXPECT_FALSE(switchReminderColumn(last, lw, 0));
}

TEST_F(GridRules, PanelBoundsStayInsideTheNotebook)
{
    const QRect notebook(30, 102, 1000, 500);
    // relative 5000/4000 of the notebook, 3000 x 5000 wide
    EXPECT_EQ(getReminderBounds({5000, 4000, 3000, 5000}, notebook), (TBounds{530, 302, 300, 250}));
    // too far right and too small: pulled back and grown to a fifth
    EXPECT_EQ(getReminderBounds({9500, 9000, 600, 600}, notebook), (TBounds{830, 502, 200, 100}));
    // the stored form gives the same place back
    const TBounds px{530, 302, 300, 250};
    EXPECT_EQ(getReminderBounds(reminderBoundsToRelative(px, notebook), notebook), px);
    // a panel moved beyond the notebook comes back whole
    EXPECT_EQ(clampReminderBounds({-50, 0, 2000, 300}, notebook), (TBounds{30, 102, 1000, 300}));
}

TEST_F(GridRules, FrameZonesAndTheirRemapping)
{
    const QSize header(300, 64);
    struct Case {
        QPoint pos;
        int zone;
        int onHeader;
        int elsewhere;
    };
    const Case cases[] = {
        {{5, 5}, 1, 1, 8},
        {{150, 5}, 2, 2, 9},
        {{290, 5}, 3, 3, 4},
        {{290, 30}, 4, 4, 4},
        {{290, 60}, 5, 4, 5},
        {{150, 60}, 6, 9, 6},
        {{5, 60}, 7, 8, 7},
        {{5, 30}, 8, 8, 8},
        {{150, 30}, 9, 9, 9},
        {{300, 30}, 0, 0, 0},
        {{-1, 30}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const int zone = hitTestFrameZone(header, c.pos);
        EXPECT_EQ(zone, c.zone) << c.pos.x() << "," << c.pos.y();
        EXPECT_EQ(remapReminderZone(zone, true), c.onHeader) << zone;
        EXPECT_EQ(remapReminderZone(zone, false), c.elsewhere) << zone;
    }
}

TEST_F(GridRules, DragStepsMoveFreelyButResizeOnlyWithinLimits)
{
    const QRect notebook(30, 100, 1000, 500);
    const TBounds b{300, 200, 400, 300};
    EXPECT_EQ(dragReminderBounds(b, 9, -500, -500, notebook), (TBounds{-200, -300, 400, 300}));
    EXPECT_EQ(dragReminderBounds(b, 4, 50, 0, notebook), (TBounds{300, 200, 450, 300}));
    EXPECT_EQ(dragReminderBounds(b, 1, 10, 20, notebook), (TBounds{310, 220, 390, 280}));
    EXPECT_EQ(dragReminderBounds(b, 6, 0, -10, notebook), (TBounds{300, 200, 400, 290}));
    // narrower than a fifth of the notebook (200): refused
    EXPECT_EQ(dragReminderBounds(b, 8, 200, 0, notebook), b);
    // beyond the notebook's bottom: refused
    EXPECT_EQ(dragReminderBounds(b, 5, 0, 150, notebook), b);
}

} // namespace
