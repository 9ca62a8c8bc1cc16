// The appointment panel and the calendar as a user first meets them: where F8 and F7 put them on a
// first start, and that their texts fit at their default size, whatever the main font.
#include "MainWindowFixture.h"

#include "appointments/AppointmentGridPanel.h"
#include "appointments/AppointmentGridRules.h"
#include "appointments/AppointmentsController.h"
#include "appointments/CalendarPanel.h"
#include "pages/PagesAndTabs.h"
#include "shared/CoordinatesLibrary.h"
#include "library/CvExports.h"
#include "platform/MonthCalendar.h"
#include "shared/LoadSaveReminder.h"
#include "shared/LoadSaveUser.h"
#include "shared/ZoomHelper.h"

#include <QCalendarWidget>
#include <QFontDatabase>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QtTest/QTest>

#include <cmath>

namespace {

using AppointmentPanelsFitTest = ShownWindowTest;

// The window a first start opens on a 1600 x 1200 screen.
const QSize kDefaultWindow(1440, 1080);

// F8 on a first start shows the panel at the right and bottom edges of its named place, as wide as one whole
// row of the grid at its font: no sideways scrolling, every subject's opening in view. It keeps that place,
// with the notebook and the font, until the user sizes it; the settings file says so with the default place.
// A panel the user sized keeps its size at the next start.
TEST_F(AppointmentPanelsFitTest, F8OnAFirstStartShowsAWholeRowAndASizedPanelKeepsItsSize)
{
    form->resize(kDefaultWindow);
    QApplication::processEvents();
    TAppointmentGrid* grid = form->appointmentsArea()->grid;
    QTest::keyClick(form.get(), Qt::Key_F8);
    ASSERT_TRUE(grid->reminderVisible());
    int lastWidth = 0;
    const auto expectAWholeRow = [&](const std::string& what) {
        SCOPED_TRACE(what);
        QApplication::processEvents(); // the grid's scroll bars are laid out when the events are handled
        const QRect named = elementRectExtra(form->windowLayout().metrics, u"pnlReminderInit");
        const QRect panel = grid->pnlReminder->geometry();
        EXPECT_EQ(panel.bottomRight(), named.bottomRight());
        EXPECT_EQ(panel.top(), named.top());
        EXPECT_GT(panel.width(), named.width()) << "no wider than the named place";
        EXPECT_GE(panel.left(), form->pages()->ntbNotebook->geometry().left());
        EXPECT_FALSE(grid->stgReminder->horizontalScrollBar()->isVisible()) << "the row scrolls sideways";
        EXPECT_GE(grid->stgReminder->colWidth(3), grid->columnNeeds().subjectOpening);
        lastWidth = panel.width();
    };
    expectAWholeRow("the first F8");
    const int automatic = lastWidth;

    // The panel's font made 16 points in the configuration: a row needs more.
    form->libraryCalls.configIt = [this](const QString&, uint8_t, uint64_t) {
        TReminderConfig config = loadReminderConfigFile(path("ReminderConfig.xml"));
        config.reminderConfigFontSizeMainReminder = 11;
        saveReminderConfigFile(config, path("ReminderConfig.xml"), true);
        return uint8_t(CONFIG_REMINDERCHANGED);
    };
    QTest::keyClick(form.get(), Qt::Key_F10);
    ASSERT_EQ(grid->stgReminder->font().pointSize(), 16);
    expectAWholeRow("16 points");
    EXPECT_GT(lastWidth, automatic);
    form->resize(kDefaultWindow - QSize(200, 100));
    expectAWholeRow("a smaller window");

    leave(*form);
    const TReminderConfig unplaced = loadReminderConfigFile(path("ReminderConfig.xml"));
    ASSERT_EQ(unplaced.reminderConfigInternalLoadSaveState, RESULT_LOADSAVEOKAY);
    EXPECT_EQ(unplaced.reminderConfigMainReminderPosition, defaultReminderConfig().reminderConfigMainReminderPosition);
    EXPECT_TRUE(unplaced.reminderConfigReminderVisible);

    // Its left edge dragged 60 pixels to the right: placed by the user from now on.
    form = start();
    form->show();
    grid = form->appointmentsArea()->grid;
    ASSERT_TRUE(grid->reminderVisible());
    QWidget* background = grid->imgBackgroundReminder;
    grid->pictureMouseDown(background, {5, 100}, {0, 0}, Qt::LeftButton, Qt::NoModifier);
    grid->pictureMouseMove(background, {5, 100}, {60, 0});
    grid->pictureMouseUp();
    const QRect sized = grid->pnlReminder->geometry();
    EXPECT_EQ(sized.width(), lastWidth - 60);
    leave(*form);
    form = start();
    form->show();
    grid = form->appointmentsArea()->grid;
    ASSERT_TRUE(grid->reminderVisible());
    EXPECT_EQ(grid->pnlReminder->geometry(), sized);
}

TEST_F(AppointmentPanelsFitTest, TheFirstStartsColumnsShowTheTimeAndThePriorityBar)
{
    form->resize(kDefaultWindow);
    QApplication::processEvents();
    TAppointmentGrid& grid = *form->appointmentsArea()->grid;
    QTest::keyClick(form.get(), Qt::Key_F8);
    ASSERT_TRUE(grid.reminderVisible());
    QApplication::processEvents(); // the grid's scroll bars are laid out when the events are handled
    platform::StringGrid& cells = *grid.stgReminder;
    EXPECT_GE(cells.colWidth(2), cells.textWidth(QStringLiteral("00:00")) + 2);
    EXPECT_GE(cells.colWidth(5), TAppointmentGrid::priorityPicture(TPriorityBar::NEUTRAL).width());
    for (int c : {1, 3})
        EXPECT_GE(cells.colWidth(c), 80) << "column " << c;
    EXPECT_EQ(cells.colWidth(4), -1); // the location starts hidden
}

// Every day name and day number of the calendar's grid is drawn in full inside its cell, the seven
// columns and the header row with six weeks lie inside the panel, and every month's caption fits its
// button (the months browsed with the ">" button).
void expectWholeMonthShown(TCalendarPanel& calendar, const std::string& context)
{
    SCOPED_TRACE(context);
    ASSERT_FALSE(calendar.isHidden());
    QApplication::processEvents();
    platform::MonthCalendar& month = *calendar.cldCalendar();
    QCalendarWidget& widget = *month.grid();
    EXPECT_TRUE(calendar.rect().contains(month.geometry())) << "the grid reaches past the panel";
    EXPECT_TRUE(month.rect().contains(widget.geometry())) << "the month reaches past its grid";
    auto* days = widget.findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    const QAbstractItemModel& model = *days->model();
    ASSERT_EQ(model.rowCount(), 7);
    ASSERT_GE(model.columnCount(), 7);
    const QSize room = days->viewport()->size();
    EXPECT_TRUE(widget.rect().contains(days->geometry())) << "the days reach past the month";
    const int margin = 2 * (days->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, days) + 1);
    for (int r = 0; r < model.rowCount(); ++r) {
        EXPECT_LE(days->rowViewportPosition(r) + days->rowHeight(r), room.height()) << "row " << r << " is cut";
        for (int c = 0; c < model.columnCount(); ++c) {
            const QModelIndex cell = model.index(r, c);
            const QVariant font = cell.data(Qt::FontRole);
            // Unrounded, as the cell measures before it elides its text.
            const QFontMetricsF metrics(font.isValid() ? font.value<QFont>().resolve(days->font()) : days->font());
            const QString text = cell.data().toString();
            if (r == 0) {
                EXPECT_FALSE(text.isEmpty()) << "no day name in column " << c;
            }
            EXPECT_LE(days->columnViewportPosition(c) + days->columnWidth(c), room.width()) << "column " << c;
            EXPECT_LE(metrics.horizontalAdvance(text) + margin, days->columnWidth(c))
                << "\"" << text.toStdString() << "\" is cut in row " << r;
            EXPECT_LE(std::ceil(metrics.height()), days->rowHeight(r)) << "row " << r << " is lower than its text";
        }
    }
    QPushButton& caption = *calendar.xpbMonthMiddle();
    const QStyle& style = *caption.style();
    const int captionMargin = 2
        * (style.pixelMetric(QStyle::PM_ButtonMargin, nullptr, &caption)
            + style.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &caption));
    for (int month = 0; month < 12; ++month) {
        QTest::mouseClick(calendar.xpbMonthRight(), Qt::LeftButton);
        EXPECT_LE(QFontMetrics(caption.font()).horizontalAdvance(caption.text()) + captionMargin, caption.width())
            << caption.text().toStdString() << " is cut";
    }
}

TEST_F(AppointmentPanelsFitTest, TheCalendarShowsSevenDayNamesAndSixWeeksAtItsDefaultSize)
{
    TCalendarPanel& calendar = *form->appointmentsArea()->calendar;
    for (QSize size : {form->size(), kDefaultWindow}) {
        form->resize(size);
        QApplication::processEvents();
        if (!calendar.isHidden())
            QTest::keyClick(form.get(), Qt::Key_F7);
        QTest::keyClick(form.get(), Qt::Key_F7);
        expectWholeMonthShown(calendar, "window " + std::to_string(size.width()) + "x" + std::to_string(size.height()));
    }
}

TEST_F(AppointmentPanelsFitTest, TheCalendarShowsTheWholeMonthInEveryInstalledFont)
{
    form->resize(kDefaultWindow);
    QString chosen;
    // The configuration dialog writes the chosen main font and says so.
    form->libraryCalls.configIt = [this, &chosen](const QString&, uint8_t, uint64_t) {
        TUser user = loadUser(path("User.xml"), dir.path() + u'/');
        user.userFontMain = chosen;
        saveUser(user, path("User.xml"), true);
        return uint8_t(CONFIG_USERFONTCHANGED);
    };
    TCalendarPanel& calendar = *form->appointmentsArea()->calendar;
    for (const QString& family : QFontDatabase::families()) {
        chosen = family;
        QTest::keyClick(form.get(), Qt::Key_F10);
        ASSERT_EQ(form->userData.userFontMain, family);
        if (calendar.isHidden())
            QTest::keyClick(form.get(), Qt::Key_F7);
        expectWholeMonthShown(calendar, family.toStdString());
    }
}

} // namespace
