#include "common/AppointmentGridHostStandIn.h"
#include "common/ReminderEntries.h"
#include "program/appointments/AppointmentGridPanel.h"
#include "shared/ZoomHelper.h"

#include <QImage>
#include <QLocale>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

void mouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, QPoint pos)
{
    QMouseEvent event(type, QPointF(pos), target->mapToGlobal(QPointF(pos)), button,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

TReminderEntry appointment(QDate date, int hour, const char* subject, const char* priority = "Normal")
{
    TReminderEntry e = ::appointment(date, hour, 0, QString::fromLatin1(subject));
    e.reminderPriority = QString::fromLatin1(priority);
    return e;
}

class GridPanel : public testing::Test {
protected:
    static void SetUpTestSuite() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void SetUp() override
    {
        window.resize(1100, 700);
        window.show();
        config.reminderConfigMainReminderPosition = {3000, 2000, 6500, 7000};
        list = {appointment(today, 8, "Dentist", "High"), appointment(today.addDays(1), 9, "Bus"),
            appointment(today.addDays(20), 10, "Trip", "Low")};
        grid.ReminderEin();
        grid.refreshReminder();
        QApplication::processEvents(); // the scroll bars are laid out when the events are handled
        calls.clear();
    }

    QRect cellOnViewport(int col, int row) { return grid.stgReminder->cellRect(col, row); }

    static inline const QDate today{2026, 3, 4};
    static inline const QRect notebook{30, 102, 1000, 500};
    QWidget window;
    TReminderConfig config = defaultReminderConfig();
    bool configChanged = false;
    TAppointmentGridHostStandIn host;
    TWindowLayout layout;
    TAppointmentGrid grid{host, host.menu(), config, configChanged, layout, &window};
    std::vector<TReminderEntry>& list = host.list;
    std::vector<std::string>& calls = host.calls;
};

TEST_F(GridPanel, RefreshShowsOneRowPerAppointmentWithTheWatcherPaused)
{
    platform::StringGrid& g = *grid.stgReminder;
    ASSERT_EQ(g.rowCount(), 4);
    EXPECT_EQ(g.cell(1, 0), u"Date");
    EXPECT_EQ(g.cell(5, 0), u"Prio.");
    EXPECT_EQ(g.cell(0, 1), u"3");
    EXPECT_EQ(g.cell(1, 1), u"Today, Wednesday (Mar.04)");
    EXPECT_EQ(g.cell(2, 1), u"08:00");
    EXPECT_EQ(g.cell(3, 2), u"Bus");
    EXPECT_EQ(g.cell(1, 3), u"Mar-24 (Tue)");

    list.clear();
    grid.refreshReminder();
    EXPECT_EQ(g.rowCount(), 2);
    for (int c = 0; c < REMINDER_GRID_COLUMNS; ++c)
        EXPECT_TRUE(g.cell(c, 1).isEmpty()) << c;
    EXPECT_EQ(calls, (std::vector<std::string>{"off", "on"}));
}

TEST_F(GridPanel, DeleteRowShiftsTheRowsOrClearsTheLastOne)
{
    platform::StringGrid& g = *grid.stgReminder;
    g.setRow(3);
    DeleteRow(g, 2);
    EXPECT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.cell(3, 2), u"Trip");
    EXPECT_EQ(g.row(), -1); // row 3 is gone
    g.setRow(1);
    DeleteRow(g, 2);
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.cell(3, 1), u"Dentist");
    DeleteRow(g, 1);
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_TRUE(g.cell(3, 1).isEmpty());
}

TEST_F(GridPanel, SelectionShowsTheActiveDeleteImage)
{
    EXPECT_TRUE(grid.JvImageDeleteDate->isHidden());
    grid.stgReminder->clickAt(cellOnViewport(3, 2).center());
    EXPECT_EQ(grid.stgReminder->row(), 2);
    EXPECT_FALSE(grid.JvImageDeleteDate->isHidden());
    EXPECT_TRUE(grid.JvImageDeleteDateDeactive->isHidden());
    EXPECT_EQ(grid.JvImageDeleteDateDeactive->geometry(), grid.JvImageDeleteDate->geometry());
    grid.clearReminderSelection();
    EXPECT_EQ(grid.stgReminder->row(), -1);
    EXPECT_TRUE(grid.JvImageDeleteDate->isHidden());
    // the wheel over a grid without selection selects the first row
    QWheelEvent wheel(QPointF(50, 50), grid.stgReminder->mapToGlobal(QPointF(50, 50)), {}, {0, -120}, Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.stgReminder->viewport(), &wheel);
    EXPECT_EQ(grid.stgReminder->row(), 1);
    EXPECT_FALSE(grid.JvImageDeleteDate->isHidden());
}

TEST_F(GridPanel, DoubleClickChangesOrStartsANewAppointment)
{
    platform::StringGrid& g = *grid.stgReminder;
    g.setRow(2);
    grid.stgReminderDblClick();
    EXPECT_EQ(grid.selectedReminderRow, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"change 1"}));

    // a row without subject starts a new appointment; a reload by another copy does nothing
    calls.clear();
    g.setCell(3, 3, QString());
    g.setRow(3);
    grid.stgReminderDblClick();
    host.otherCopyChangedTheFile = true;
    grid.stgReminderDblClick();
    EXPECT_EQ(calls, (std::vector<std::string>{"new"}));
}

TEST_F(GridPanel, RightButtonSelectsTheRowUnderThePointer)
{
    mouse(grid.stgReminder->viewport(), QEvent::MouseButtonPress, Qt::RightButton, cellOnViewport(2, 3).center());
    EXPECT_EQ(grid.stgReminder->row(), 3);
    mouse(grid.stgReminder->viewport(), QEvent::MouseButtonRelease, Qt::RightButton, cellOnViewport(2, 3).center());
}

TEST_F(GridPanel, AFailingCellIsReportedOnceAfterThePaint)
{
    host.fontFails = true;
    for (int i = 0; i < 3; ++i)
        grid.stgReminder->viewport()->repaint();
    EXPECT_TRUE(calls.empty()); // never from inside the paint
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "failure stgReminderDrawCell"), 1);
}

TEST_F(GridPanel, ColumnSwitchesHideSpreadAndRefuseTheLastColumn)
{
    platform::StringGrid& g = *grid.stgReminder;
    grid.mnuColumns[3]->trigger(); // Location
    EXPECT_FALSE(grid.mnuColumns[3]->isChecked());
    EXPECT_EQ(g.colWidth(4), -1);
    EXPECT_EQ(g.colWidth(0), REMINDER_ICON_COLUMN_WIDTH);
    // the columns fill the grid's view, each with its grid line
    int used = 0;
    for (int c : {0, 1, 2, 3, 5})
        used += g.colWidth(c) + g.gridLineWidth();
    EXPECT_EQ(used, g.viewport()->width());
    for (int tag : {1, 2, 3})
        grid.mnuColumns[size_t(tag - 1)]->trigger();
    grid.mnuColumns[4]->trigger(); // the last one stays
    EXPECT_TRUE(grid.mnuColumns[4]->isChecked());
    EXPECT_GT(g.colWidth(5), 0);
    EXPECT_TRUE(configChanged);

    grid.takeReminderConfigFromControls();
    EXPECT_FALSE(config.reminderConfigColumns[0].reminderConfigColumnVisible);
    EXPECT_EQ(config.reminderConfigColumns[4].reminderConfigColumnWidth, g.colWidth(5));
    EXPECT_TRUE(config.reminderConfigReminderVisible);
}

// At 12 points the panel's left edge dragged to its narrowest, and back wider than it was: every date stays
// whole and the subject keeps 15 average characters, what does not fit is reached by scrolling sideways, and
// widening gives every pixel to the subject.
TEST_F(GridPanel, ANarrowPanelKeepsEveryDateWholeAndScrollsToTheRest)
{
    list.push_back(appointment(today.addDays(2), 11, "Quarterly review of the garden plans and the fences"));
    grid.refreshReminder();
    config.reminderConfigFontSizeMainReminder = 7; // "12"
    grid.applyReminderFontSize();
    platform::StringGrid& g = *grid.stgReminder;
    ASSERT_EQ(g.font().pointSize(), 12);
    const QFontMetrics metrics(g.font());
    QFont boldFont = g.font();
    boldFont.setBold(true);
    int dates = 0; // the widest date as its row draws it
    for (int r = 1; r < g.rowCount(); ++r)
        dates = std::max(dates,
            QFontMetrics(g.cell(5, r) == u"High" ? boldFont : g.font()).horizontalAdvance(g.cell(1, r)));
    const auto expectWhole = [&] {
        EXPECT_GE(g.colWidth(1), dates + 8);
        EXPECT_GE(g.colWidth(2), metrics.horizontalAdvance(QStringLiteral("00:00")) + 6);
        EXPECT_GE(g.colWidth(5), TAppointmentGrid::priorityPicture(TPriorityBar::NEUTRAL).width());
        EXPECT_GE(g.colWidth(3), 15 * metrics.averageCharWidth());
    };
    const auto dragLeftEdge = [&](int dx) {
        QWidget* background = grid.imgBackgroundReminder;
        grid.pictureMouseDown(background, {5, 100}, {0, 0}, Qt::LeftButton, Qt::NoModifier);
        grid.pictureMouseMove(background, {5, 100}, {dx, 0});
        grid.pictureMouseUp();
        QApplication::processEvents();
    };
    const QRect start = grid.pnlReminder->geometry();
    dragLeftEdge(start.width() - notebook.width() / 5 - 1);
    ASSERT_EQ(grid.pnlReminder->width(), notebook.width() / 5 + 1);
    expectWhole();
    const TReminderColumnWidths narrow{g.colWidth(0), g.colWidth(1), g.colWidth(2), g.colWidth(3), g.colWidth(4),
        g.colWidth(5)};
    QScrollBar* sideways = g.horizontalScrollBar();
    ASSERT_TRUE(sideways->isVisible()) << "the columns lie beyond the grid's edge with no way to them";
    sideways->setValue(sideways->maximum());
    const QRect last = cellOnViewport(5, 4);
    EXPECT_LE(last.right(), g.viewport()->width());

    dragLeftEdge(-(start.width() + 200 - grid.pnlReminder->width()));
    EXPECT_EQ(grid.pnlReminder->geometry(), start.adjusted(-200, 0, 0, 0));
    EXPECT_FALSE(sideways->isVisible());
    expectWhole();
    for (int c : {1, 2, 5})
        EXPECT_EQ(g.colWidth(c), narrow[size_t(c)]) << "column " << c << " took some of the new width";
    int used = 0;
    for (int c = 0; c < REMINDER_GRID_COLUMNS; ++c)
        used += g.colWidth(c) + g.gridLineWidth();
    EXPECT_EQ(used, g.viewport()->width());
}

// A date column dragged wider by its border in the header stays so while every text fits; a narrower panel
// takes that width back before it cuts a subject.
TEST_F(GridPanel, ADraggedDateIsKeptWhileTheTextsFit)
{
    platform::StringGrid& g = *grid.stgReminder;
    grid.mnuColumns[3]->trigger(); // no location, whose spare room would go first
    QApplication::processEvents();
    const int date = g.colWidth(1);
    const int subject = g.colWidth(3);
    const TReminderColumnNeeds needs = grid.columnNeeds();
    ASSERT_EQ(date, needs.whole[1]);
    ASSERT_GT(subject, needs.whole[3] + 40) << "no room to drag";
    const QRect border = cellOnViewport(1, 0);
    const QPoint grip(border.right() + 1, border.center().y());
    mouse(g.viewport(), QEvent::MouseButtonPress, Qt::LeftButton, grip);
    mouse(g.viewport(), QEvent::MouseMove, Qt::LeftButton, grip + QPoint(40, 0));
    mouse(g.viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, grip + QPoint(40, 0));
    QApplication::processEvents();
    EXPECT_EQ(g.colWidth(1), date + 40);
    EXPECT_EQ(g.colWidth(3), subject - 40);

    // Narrower by the subject's spare room and 10 more: the date gives back those 10.
    QWidget* background = grid.imgBackgroundReminder;
    const int narrower = g.colWidth(3) - needs.whole[3] + 10;
    grid.pictureMouseDown(background, {5, 100}, {0, 0}, Qt::LeftButton, Qt::NoModifier);
    grid.pictureMouseMove(background, {5, 100}, {narrower, 0});
    grid.pictureMouseUp();
    QApplication::processEvents();
    EXPECT_EQ(g.colWidth(3), needs.whole[3]);
    EXPECT_EQ(g.colWidth(1), date + 30);
}

// The time column dragged wider, leaving the subject just a little more than its text: at the next start the
// panel is shown the first time with the settings stored, and keeps both widths (no scroll bar of a grid sized
// while hidden takes its width from the view for a moment, which the time column would give up for good).
TEST_F(GridPanel, ADraggedWidthIsKeptAtTheNextStartWhileTheTextsFit)
{
    platform::StringGrid& g = *grid.stgReminder;
    grid.mnuColumns[3]->trigger(); // no location, whose spare room would go first
    QApplication::processEvents();
    const int spare = g.colWidth(3) - grid.columnNeeds().whole[3];
    ASSERT_GT(spare, 10) << "no room to drag";
    const int time = g.colWidth(2) + spare - 2;
    const QRect border = cellOnViewport(2, 0);
    const QPoint grip(border.right() + 1, border.center().y());
    mouse(g.viewport(), QEvent::MouseButtonPress, Qt::LeftButton, grip);
    mouse(g.viewport(), QEvent::MouseMove, Qt::LeftButton, grip + QPoint(spare - 2, 0));
    mouse(g.viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, grip + QPoint(spare - 2, 0));
    QApplication::processEvents();
    ASSERT_EQ(g.colWidth(2), time);
    const int subject = g.colWidth(3);
    grid.takeReminderConfigFromControls();

    // The next start: the appointments read, then F8.
    QWidget next;
    next.resize(window.size());
    next.show();
    TAppointmentGrid started{host, host.menu(), config, configChanged, layout, &next};
    started.stgReminder->setColWidth(0, REMINDER_ICON_COLUMN_WIDTH);
    started.applyReminderConfigColumns();
    started.refreshReminder();
    started.ReminderEin();
    QApplication::processEvents();
    EXPECT_EQ(started.stgReminder->colWidth(2), time);
    EXPECT_EQ(started.stgReminder->colWidth(3), subject);
}

TEST_F(GridPanel, AMovedPanelStaysWhereItWasMovedAfterHidingAndShowing)
{
    const QRect before = grid.pnlReminder->geometry();
    QWidget* header = grid.imgBackgroundReminderHeader;
    const QPoint start(before.width() / 2, 40);
    grid.pictureMouseDown(header, start, {500, 500}, Qt::LeftButton, Qt::NoModifier);
    grid.pictureMouseMove(header, start, {400, 450});
    grid.pictureMouseUp();
    const QRect moved = grid.pnlReminder->geometry();
    EXPECT_EQ(moved, before.translated(-100, -50));
    EXPECT_TRUE(configChanged);
    grid.ReminderAus();
    grid.ReminderEin();
    EXPECT_EQ(grid.pnlReminder->geometry(), moved);

    // the left edge dragged until the panel is narrower than a fifth of the notebook: not applied
    QWidget* background = grid.imgBackgroundReminder;
    grid.pictureMouseDown(background, {5, 100}, {0, 0}, Qt::LeftButton, Qt::NoModifier);
    grid.pictureMouseMove(background, {5, 100}, {moved.width() - 150, 0});
    grid.pictureMouseUp();
    EXPECT_EQ(grid.pnlReminder->geometry(), moved);
    // a right button starts nothing
    grid.pictureMouseDown(header, start, {0, 0}, Qt::RightButton, Qt::NoModifier);
    grid.pictureMouseMove(header, start, {50, 50});
    EXPECT_EQ(grid.pnlReminder->geometry(), moved);
}

TEST_F(GridPanel, TodaysHighRowIsDrawnWithItsColoursAndPriorityBar)
{
    platform::StringGrid& g = *grid.stgReminder;
    g.setRow(-1);
    const QImage image = g.viewport()->grab().toImage();
    const QRect subject = cellOnViewport(3, 1);
    EXPECT_EQ(image.pixelColor(subject.left() + 2, subject.top() + 2), QColor(0xFF, 0xD9, 0xD9));
    const QRect priority = cellOnViewport(5, 1);
    EXPECT_EQ(image.pixelColor(priority.center()),
        TAppointmentGrid::priorityPicture(TPriorityBar::RED).toImage().pixelColor(5, 5));
    // an ordinary row keeps the grid's base colour
    const QRect trip = cellOnViewport(3, 3);
    EXPECT_EQ(image.pixelColor(trip.left() + 2, trip.top() + 2), g.palette().base().color());
}

} // namespace
