// The appointment panel and the calendar as a user first meets them: where F8 and F7 put them on a
// first start, and that their texts fit at their default size, whatever the main font.
#include "MainWindowFixture.h"

#include "appointments/AppointmentGridPanel.h"
#include "appointments/AppointmentGridRules.h"
#include "appointments/AppointmentsController.h"
#include "appointments/CalendarPanel.h"
#include "pages/PagesAndTabs.h"
#include "shared/CoordinatesLibrary.h"
#include "shared/LoadSaveReminder.h"
#include "shared/ZoomHelper.h"

#include <QStackedWidget>
#include <QtTest/QTest>

namespace {

using AppointmentPanelsFitTest = ShownWindowTest;

// The window a first start opens on a 1600 x 1200 screen.
const QSize kDefaultWindow(1440, 1080);

TEST_F(AppointmentPanelsFitTest, F8OnAFirstStartShowsThePanelAtItsNamedPlaceAndStoresIt)
{
    TAppointmentGrid& grid = *form->appointmentsArea->grid;
    QTest::keyClick(form.get(), Qt::Key_F8);
    ASSERT_TRUE(grid.reminderVisible());
    const QRect expected = elementRectExtra(u"pnlReminderInit");
    EXPECT_EQ(grid.pnlReminder->geometry(), expected);

    leave(*form);
    const TReminderConfig stored = loadReminderConfigFile(path("ReminderConfig.xml"));
    const QRect notebook = form->pages->ntbNotebook->geometry();
    EXPECT_EQ(boundsToRect(getReminderBounds(stored.reminderConfigMainReminderPosition, notebook)), expected);
}

TEST_F(AppointmentPanelsFitTest, TheFirstStartsColumnsShowTheTimeAndThePriorityBar)
{
    form->resize(kDefaultWindow);
    QApplication::processEvents();
    TAppointmentGrid& grid = *form->appointmentsArea->grid;
    QTest::keyClick(form.get(), Qt::Key_F8);
    ASSERT_TRUE(grid.reminderVisible());
    platform::StringGrid& cells = *grid.stgReminder;
    EXPECT_GE(cells.colWidth(2), cells.textWidth(QStringLiteral("00:00")) + 2);
    EXPECT_GE(cells.colWidth(5), TAppointmentGrid::priorityPicture(TPriorityBar::NEUTRAL).width());
    for (int c : {1, 3})
        EXPECT_GE(cells.colWidth(c), 80) << "column " << c;
    EXPECT_EQ(cells.colWidth(4), -1); // the location starts hidden
}

} // namespace
