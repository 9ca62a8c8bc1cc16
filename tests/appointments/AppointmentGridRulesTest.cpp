#include "program/appointments/AppointmentGridRules.h"
#include "program/pages/FrameZones.h"
#include "shared/LoadSaveReminder.h"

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

// Needs of a 12 point font: a date of 200 pixels, "00:00", the bar; a subject of 500 that keeps 150 (15
// average characters), a location of 180 that keeps its header.
const TReminderColumnNeeds kNeeds{{0, 200, 48, 500, 180, 72}, {0, 0, 0, 150, 40, 0}};
// Short texts: a subject shorter than 15 average characters, a location of 60.
const TReminderColumnNeeds kShortTexts{{0, 200, 48, 90, 60, 72}, {0, 0, 0, 150, 40, 0}};

TEST_F(GridRules, DateTimeAndBarGetTheirNeedAndSubjectAndLocationTheRest)
{
    struct Case {
        const char* what;
        TReminderColumnWidths before;
        int room; // for columns 1..5
        TReminderColumnWidths after;
        int dragged = 0;
        const TReminderColumnNeeds& needs = kNeeds;
    };
    const Case cases[] = {
        {"first start", {91, 0, 0, 211, -1, 0}, 500, {91, 200, 48, 180, -1, 72}},
        {"wider: every pixel to the subject", {91, 200, 48, 180, -1, 72}, 600, {91, 200, 48, 280, -1, 72}},
        {"beyond every need", {91, 200, 48, 280, -1, 72}, 1000, {91, 200, 48, 680, -1, 72}},
        {"narrower, down to the subject's floor", {91, 200, 48, 180, -1, 72}, 470, {91, 200, 48, 150, -1, 72}},
        // below the floor the columns pass the grid's edge whole
        {"narrower than the floors", {91, 200, 48, 150, -1, 72}, 300, {91, 200, 48, 150, -1, 72}},
        {"stored widths narrower than the texts", {91, 150, 30, 100, -1, 40}, 600, {91, 200, 48, 280, -1, 72}},
        {"a subject shorter than its floor", {91, 0, 0, 211, -1, 0}, 300, {91, 200, 48, 90, -1, 72}, 0, kShortTexts},
        // a date dragged wider is kept while every text fits, and gives back before the subject is cut
        {"a dragged date", {91, 260, 48, 500, -1, 72}, 1000, {91, 260, 48, 620, -1, 72}, 1},
        {"a dragged date, narrower", {91, 260, 48, 620, -1, 72}, 850, {91, 230, 48, 500, -1, 72}},
        {"a dragged date, texts cut", {91, 230, 48, 500, -1, 72}, 700, {91, 200, 48, 380, -1, 72}},
        {"the bar gives back first, then the time", {91, 230, 98, 500, -1, 150}, 850, {91, 230, 48, 500, -1, 72}},
        // Location shown: both at their floors, then evenly towards their needs, the odd pixel to the subject
        {"location, texts cut", {91, 200, 48, 300, 100, 72}, 701, {91, 200, 48, 246, 135, 72}},
        {"location, at the floors", {91, 200, 48, 300, 100, 72}, 300, {91, 200, 48, 150, 40, 72}},
        {"a short subject whole, the rest to the location", {91, 200, 48, 300, 100, 72}, 460, {91, 200, 48, 90, 50, 72},
            0, kShortTexts},
        // every text whole: the location keeps its width, the subject takes the rest
        {"location, room for all", {91, 200, 48, 300, 100, 72}, 1100, {91, 200, 48, 600, 180, 72}},
        {"location dragged wider", {91, 200, 48, 500, 250, 72}, 1100, {91, 200, 48, 530, 250, 72}, 4},
        {"location dragged too wide", {91, 200, 48, 500, 400, 72}, 1100, {91, 200, 48, 500, 280, 72}, 4},
        {"subject dragged wider", {91, 200, 48, 560, 180, 72}, 1100, {91, 200, 48, 560, 220, 72}, 3},
        {"subject dragged too narrow", {91, 200, 48, 300, 180, 72}, 1100, {91, 200, 48, 500, 280, 72}, 3},
        {"short texts whole, the location keeps its width", {91, 200, 48, 300, 100, 72}, 700,
            {91, 200, 48, 280, 100, 72}, 0, kShortTexts},
        // without subject and location the first column shown takes the rest
        {"only date, time and bar", {91, 0, 0, -1, -1, 0}, 500, {91, 380, 48, -1, -1, 72}},
        {"only time and bar", {91, -1, 30, -1, -1, 90}, 500, {91, -1, 410, -1, -1, 90}},
    };
    for (const Case& c : cases) {
        TReminderColumnWidths w = c.before;
        adjustAllColumnWidthsWithEvenSpace(w, viewportFor(c.room, c.before), 1, c.needs, c.dragged);
        EXPECT_EQ(w, c.after) << c.what;
    }
}

// Every width from far too narrow to wide, narrowing and widening step by step: date, time and bar always
// have their need; the subject never less than its floor; the columns fill the grid whenever the floors fit
// and pass its edge only below them; every pixel gained or lost goes to or comes from subject and location;
// and where a column ends depends on the width alone, not on the way the grid got there.
TEST_F(GridRules, EveryWidthKeepsDatesWholeAndGivesTheChangeToSubjectAndLocation)
{
    for (const TReminderColumnNeeds& needs : {kNeeds, kShortTexts})
        for (const bool locationShown : {false, true}) {
            SCOPED_TRACE(locationShown ? "location shown" : "location hidden");
            // No width wider than its need to keep.
            const TReminderColumnWidths stored{91, 0, 0, 0, locationShown ? 0 : -1, 0};
            int floors = needs.whole[1] + needs.whole[2] + needs.whole[5] + std::min(needs.floor[3], needs.whole[3]);
            if (locationShown)
                floors += std::min(needs.floor[4], needs.whole[4]);
            const auto spread = [&](TReminderColumnWidths w, int room) {
                adjustAllColumnWidthsWithEvenSpace(w, viewportFor(room, stored), 1, needs);
                return w;
            };
            std::map<int, TReminderColumnWidths> narrowing;
            TReminderColumnWidths w = spread(stored, 1200);
            for (int room = 1200; room >= 100; --room)
                narrowing[room] = w = spread(w, room);
            TReminderColumnWidths before = w;
            for (int room = 100; room <= 1200; ++room) {
                SCOPED_TRACE(room);
                w = spread(w, room);
                EXPECT_EQ(w, narrowing[room]) << "widening and narrowing differ";
                for (size_t c : {1, 2, 5})
                    EXPECT_EQ(w[c], needs.whole[c]) << c;
                EXPECT_GE(w[3], std::min(needs.floor[3], needs.whole[3]));
                int used = 0;
                for (size_t c = 1; c < REMINDER_GRID_COLUMNS; ++c)
                    used += std::max(w[c], 0);
                EXPECT_EQ(used, std::max(room, floors));
                const int gained = w[3] - before[3] + (locationShown ? w[4] - before[4] : 0);
                EXPECT_EQ(gained, std::max(room, floors) - std::max(room - 1, floors));
                before = w;
            }
        }
}

TEST_F(GridRules, SpreadingWithoutVisibleColumnsOnlyFixesTheIconColumn)
{
    TReminderColumnWidths w{5, -1, -1, -1, -1, -1};
    adjustAllColumnWidthsWithEvenSpace(w, 400, 1, kNeeds);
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

// The first start's place: a row's width for the columns shown (with the location's header however it is
// switched), which the spread turns into every date, time and bar whole and every subject's opening in view;
// the panel grows to the left from the named place's corner, never narrower than it, never out of the notebook.
TEST_F(GridRules, TheFirstStartsPlaceHoldsAWholeRowAsFarAsTheNotebookAllows)
{
    TReminderColumnNeeds needs = kNeeds;
    needs.subjectOpening = 170;
    struct Case {
        const char* what;
        std::array<bool, 5> shown;
        int opening;
        int width;
    };
    for (const Case& c : {
             Case{"as a first start shows it", {true, true, true, false, true}, 170, 92 + 201 + 49 + 73 + 41 + 171},
             Case{"the location shown too", {true, true, true, true, true}, 170, 92 + 201 + 49 + 73 + 41 + 191},
             Case{"openings within the floor", {true, true, true, false, true}, 100, 92 + 201 + 49 + 73 + 41 + 151},
             Case{"no subject", {true, true, false, false, true}, 170, 92 + 201 + 49 + 73 + 41},
         }) {
        SCOPED_TRACE(c.what);
        needs.subjectOpening = c.opening;
        const int width = reminderWholeRowWidth(needs, c.shown, 1);
        EXPECT_EQ(width, c.width);
        TReminderColumnWidths w{91, 0, 0, c.shown[2] ? 0 : -1, c.shown[3] ? 0 : -1, 0};
        if (!c.shown[1])
            w[2] = -1;
        adjustAllColumnWidthsWithEvenSpace(w, width, 1, needs);
        for (size_t col : {1, 2, 5})
            EXPECT_GE(w[col], needs.whole[col]) << col;
        if (c.shown[2]) {
            EXPECT_GE(w[3], c.opening);
        }
        if (c.shown[3]) {
            EXPECT_GE(w[4], needs.floor[4]);
        }
    }

    EXPECT_TRUE(isFirstStartReminderPlace(defaultReminderConfig().reminderConfigMainReminderPosition));
    EXPECT_FALSE(isFirstStartReminderPlace({5262, 0, 4621, 9999}));
    const QRect notebook(30, 102, 1000, 500);
    const QRect named(685, 347, 333, 250); // its right edge 12 pixels in, its bottom 5
    EXPECT_EQ(firstStartReminderBounds(named, notebook, 500), (TBounds{518, 347, 500, 250}));
    EXPECT_EQ(firstStartReminderBounds(named, notebook, 200), (TBounds{685, 347, 333, 250}));
    EXPECT_EQ(firstStartReminderBounds(named, notebook, 2000), (TBounds{30, 347, 988, 250}));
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
