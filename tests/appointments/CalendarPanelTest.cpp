/*
 * Tests the calendar side panel in two parts. Free helpers step the shown day by month or year,
 * build the month caption and place the panel inside the notebook. A TCalendarPanel is then driven
 * through a fixture that acts as its host. The fixture installs a fake clock before it builds the
 * panel, so "today" is its clock member, and a test that changes the clock calls
 * setCalendarToToday again. Depending on the host's answers, a double click either goes to the
 * host's new-appointment call or inserts the date into a text field.
 */
#include "common/EnglishNames.h"
#include "platform/Clock.h"
#include "platform/MonthCalendar.h"
#include "program/appointments/CalendarPanel.h"
#include "shared/ZoomHelper.h"

#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// One row of the browsing table: the step to run, the shown day and today it gets, and the day it
// must return; the name is streamed out when the check fails.
struct BrowseCase {
    const char* name;
    // The four browsing helpers share this signature, so one table can drive all of them.
    TCalendarDay (*step)(TCalendarDay, const TCalendarDay&);
    TCalendarDay shown;
    TCalendarDay today;
    TCalendarDay expected;
};

TEST(CalendarBrowsing, StepsByMonthAndYear)
{
    // Today is the 31st, so the cases show a step landing back on today's month and getting day 31
    // again rather than keeping 28.
    const TCalendarDay today{2027, 3, 31};
    // Stepping onto another month clamps the day to 28 (31 March to 28 February, 30 April to 28
    // May), while stepping onto today's month brings back today's day. A year step onto any other
    // month lands on day 1. At 2200 the next-year step changes nothing; at 1900 the year stays but
    // the day still becomes 1.
    const BrowseCase cases[] = {
        {"previous month from 31 March", calendarPreviousMonth, {2027, 3, 31}, today, {2027, 2, 28}},
        {"next month back to today's month", calendarNextMonth, {2027, 2, 28}, today, {2027, 3, 31}},
        {"next month elsewhere keeps 28", calendarNextMonth, {2027, 4, 30}, today, {2027, 5, 28}},
        {"January back to December", calendarPreviousMonth, {2027, 1, 15}, today, {2026, 12, 15}},
        {"December on to January", calendarNextMonth, {2026, 12, 31}, today, {2027, 1, 28}},
        {"next year from 29 February", calendarNextYear, {2028, 2, 29}, today, {2029, 2, 1}},
        {"next year stops at 2200", calendarNextYear, {2200, 6, 10}, today, {2200, 6, 10}},
        {"previous year stops at 1900", calendarPreviousYear, {1900, 6, 30}, today, {1900, 6, 1}},
        {"previous year onto today's month", calendarPreviousYear, {2028, 3, 5}, today, {2027, 3, 31}},
    };
    // Each case is checked on its own, and a failure names its row.
    for (const BrowseCase& c : cases)
        EXPECT_EQ(c.step(c.shown, c.today), c.expected) << c.name;
}

// The month is abbreviated except April, which is written in full, and September reads "Sept".
TEST(CalendarBrowsing, MonthCaption)
{
    EXPECT_EQ(calendarMonthCaption(4, 2026), "April 2026");
    EXPECT_EQ(calendarMonthCaption(9, 1999), "Sept 1999");
    EXPECT_EQ(calendarMonthCaption(1, 2200), "Jan 2200");
}

TEST(CalendarGeometry, BoundsStayInsideTheNotebook)
{
    // The same notebook rectangle that the fixture below reports as its host's notebook.
    const QRect notebook(30, 102, 800, 500);
    // Stored to the right of and below the notebook: pulled back to end at its edges.
    const TBounds far = getCalendarBounds(notebook, {9500, 9800, 1, 1});
    // The side is the notebook's width over 8, but at least 120, and it is used for both width and
    // height. For 800 wide that is 100, raised to 120.
    EXPECT_EQ(far.width, 120); // 800 / 8 = 100, at least 120
    EXPECT_EQ(far.height, 120);
    // The far stored position is pulled back so that the right edge lands at 30 + 800 = 830 and
    // the bottom edge at 102 + 500 = 602.
    EXPECT_EQ(far.left + far.width, notebook.left() + notebook.width());
    EXPECT_EQ(far.top + far.height, notebook.top() + notebook.height());
    // Size from the notebook, place relative to its top-left corner.
    const TBounds near = getCalendarBounds(QRect(30, 100, 1600, 1000), {1000, 2000, 0, 0});
    // The position is stored in ten-thousandths of the notebook: 1000 × 1600 / 10000 = 160 to the
    // right of left 30, and 2000 × 1000 / 10000 = 200 below top 100. The side is 1600 / 8 = 200.
    EXPECT_EQ(near, (TBounds{30 + 160, 100 + 200, 200, 200}));

    // Left -40 is moved to the notebook's left at 30, and the bottom 900 + 120 is moved up to end
    // at 602.
    const TBounds moved = keepCalendarInsideNotebook({-40, 900, 120, 120}, notebook);
    EXPECT_EQ(moved.left, notebook.left());
    EXPECT_EQ(moved.top + moved.height, notebook.top() + notebook.height());

    // For a 140 × 180 panel, the two month buttons are 20 square and 3 in from the corners, and
    // the caption button fills the gap between them. The grid starts below that row at y 26.
    const TCalendarPanelLayout l = calendarPanelLayout(140, 180);
    EXPECT_EQ(l.monthLeft, (TBounds{3, 3, 20, 20}));
    EXPECT_EQ(l.monthMiddle, (TBounds{26, 3, 86, 20}));
    EXPECT_EQ(l.monthRight, (TBounds{115, 3, 20, 20}));
    EXPECT_EQ(l.grid, (TBounds{1, 26, 137, 153}));
}

// The fixture is the panel's host: each test sets the answers in its members.
class CalendarPanelTest : public testing::Test, public TCalendarPanelHost {
protected:
    // The clock must be set before the panel is built, because setCalendarToToday reads it.
    void SetUp() override
    {
        platform::setClock([this] { return clock; });
        panel = std::make_unique<TCalendarPanel>(*this, layout, &window);
        panel->setCalendarToToday();
    }
    // An empty function puts the default clock back, so later tests do not see this fixture's
    // time.
    void TearDown() override { platform::setClock({}); }

    QRect notebookRect() const override { return QRect(30, 102, 800, 500); }
    bool appointmentPanelVisible() const override { return appointmentPanel; }
    void showAppointmentPanel() override { }
    // Records the day that a double click hands over for a new appointment.
    void TerminEingebenEin(QDate selected) override { newAppointment = selected; }
    void newDate() override { }
    TTextFieldControl* activeTextField() const override { return active; }
    TTextFieldControl* lastVisibleTextField() const override { return last; }
    // Records which field got the inserted date; nullptr means nothing was inserted.
    void InsertDateInRich(TTextFieldControl* field) override { insertedInto = field; }
    void ensureInternationalized() override { }

    // 31 March 2027, the same day as in the browsing table.
    QDateTime clock{QDate(2027, 3, 31), QTime(9, 0)};
    TWindowLayout layout;
    QWidget window;
    // Declared after window, so it is destroyed first; a Qt child deleted first leaves its parent,
    // and the window's destructor then does not delete the panel a second time.
    std::unique_ptr<TCalendarPanel> panel;
    bool appointmentPanel = false;
    QDate newAppointment;
    TTextFieldControl* insertedInto = nullptr;
    TTextFieldControl* active = nullptr;
    TTextFieldControl* last = nullptr;
};

TEST_F(CalendarPanelTest, MonthButtonsComeBackToToday)
{
    // Shown on a month with fewer days first: today's 31st must still be reached.
    panel->cldCalendar()->setDate(2027, 2, 10);
    // Shown on 10 February, the panel must jump to 31 March, a day that February does not have.
    panel->setCalendarToToday();
    EXPECT_EQ(panel->selectedDate(), QDate(2027, 3, 31));
    EXPECT_EQ(panel->xpbMonthMiddle()->text(), "Mar 2027");

    // Stepping back from 31 March clamps to 28 February and relabels the caption.
    panel->xpbMonthLeft()->click();
    EXPECT_EQ(panel->selectedDate(), QDate(2027, 2, 28));
    EXPECT_EQ(panel->xpbMonthMiddle()->text(), "Feb 2027");
    // Stepping forward onto today's month restores day 31 instead of keeping 28.
    panel->xpbMonthRight()->click();
    EXPECT_EQ(panel->selectedDate(), QDate(2027, 3, 31));
    EXPECT_EQ(panel->calendarSelectedDay(), 31);
}

TEST_F(CalendarPanelTest, ShowHideAndStoredPosition)
{
    panel->calendarConfig.calendarPosition = {9900, 9900, 0, 0};
    // Clicking the toolbar button shows the panel and marks the config as changed. The stored
    // 9900/9900 lies past the notebook, so the panel is clamped to end at 830 and 602.
    panel->tbnCalendarclick();
    EXPECT_TRUE(panel->isVisibleTo(&window));
    EXPECT_TRUE(panel->calendarChanged);
    EXPECT_EQ(panel->geometry().right() + 1, 830);
    EXPECT_EQ(panel->geometry().bottom() + 1, 602);

    panel->calendarChanged = false;
    // With the panel at left 830 - 120 = 710, the stored left becomes (710 - 30) × 10000 / 800 =
    // 8500.
    panel->PutCalendarPositionToCoordinates();
    EXPECT_TRUE(panel->calendarChanged);
    EXPECT_EQ(panel->calendarConfig.calendarPosition.left, 8500); // (710 - 30) / 800
    panel->mnuMinimizeCalendarClick();
    EXPECT_FALSE(panel->isVisibleTo(&window));
}

TEST_F(CalendarPanelTest, DoubleClickWithAppointmentPanelStartsNewAppointment)
{
    // Moved to December 2026, so that day 20 below falls in a month other than the fixture's
    // March.
    clock = QDateTime(QDate(2026, 12, 10), QTime(9, 0));
    panel->setCalendarToToday();
    panel->cldCalendar()->setDay(20);
    appointmentPanel = true;
    // While the appointment panel is visible, the menu offers no date insertion.
    panel->pmnCalendarMenuOnPopup();
    EXPECT_FALSE(panel->mnuInsertSelectedDate()->isEnabled());
    // The double click starts a new appointment on the selected day, inserts nothing and leaves
    // the panel shown.
    panel->cldCalendarDblClick();
    EXPECT_EQ(newAppointment, QDate(2026, 12, 20));
    EXPECT_EQ(insertedInto, nullptr);
    EXPECT_TRUE(panel->isVisibleTo(&window));
}

TEST_F(CalendarPanelTest, InsertionTarget)
{
    // The window is shown first, because a field's visibility also depends on its parent's.
    window.show();
    TTextFieldControl shown(&window);
    TTextFieldControl hidden(&window);
    shown.show();
    hidden.hide();
    TTextFieldControl lastField(&window);
    lastField.show();
    last = &lastField;

    // With the appointment panel hidden, insertion is offered.
    panel->pmnCalendarMenuOnPopup();
    EXPECT_TRUE(panel->mnuInsertSelectedDate()->isEnabled());

    active = &hidden; // set but hidden: nothing
    panel->cldCalendarDblClick();
    EXPECT_EQ(insertedInto, nullptr);
    active = &shown;
    panel->cldCalendarDblClick();
    EXPECT_EQ(insertedInto, &shown);
    active = nullptr; // none set: the page's last visible field
    panel->cldCalendarDblClick();
    EXPECT_EQ(insertedInto, &lastField);
    // With the appointment panel hidden, none of the three double clicks reached the
    // new-appointment call.
    EXPECT_FALSE(newAppointment.isValid());
}

} // namespace
