// The calendar, the appointment panel and the next-appointment bar as a user sees them: the real
// program on a 1600 x 1200 screen under a window manager, judged on its screenshots. Every day number of
// the calendar shows whole in a wide font; the calendar lies over the appointment panel whenever it is
// shown, the bar over both; the bar blinks while an appointment is due.
#include "TypingSession.h"
#include "appointments/CalendarPanelRules.h"
#include "appointments/ReminderDataFile.h"
#include "common/ReminderEntries.h"
#include "shared/FileOperations.h"
#include "shared/CoordinatesLibrary.h"
#include "shared/LoadSaveCalendar.h"
#include "shared/ZoomHelper.h"

#include <QFile>
#include <algorithm>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kTitle = e2e::kMainWindowTitle;

struct AppointmentSurfacesEndToEnd : e2e::TypingSession {
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "DISPLAY is not set; end-to-end tests run under xvfb-run (scripts/test.sh)";
        QString whyNot;
        display = e2e::XDisplay::privateWithWindowManager(&whyNot, QSize(1600, 1200));
        ASSERT_TRUE(display) << whyNot.toStdString();
    }

    QImage shot(const QString& window) const
    {
        const QString file = shots.filePath(QStringLiteral("shot.png"));
        QFile::remove(file);
        return display->screenshot(window, file) ? QImage(file).convertToFormat(QImage::Format_RGB32) : QImage();
    }

    // Runs the step and waits until the window shows something else inside rect: what lay on top there
    // answered it.
    bool changesInside(const QString& window, const QRect& rect, const std::function<bool()>& step) const
    {
        const QImage before = shot(window).copy(rect);
        if (before.isNull() || !step())
            return false;
        return e2e::waitUntil([&] { return shot(window).copy(rect) != before; }, e2e::kStartLimitMs, 200);
    }

    bool click(const QString& window, QPoint at) const
    {
        return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(at.x()),
                           QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")})
            .has_value();
    }

    // The calendar panel where Calendar.xml places it, in the window.
    std::optional<QRect> calendarRect(const QString& window, const QString& folder) const
    {
        const std::optional<e2e::WindowLayout> placed = layoutOf(window, folder);
        const TCalendarConfig config = loadCalendarConfig(folder + QStringLiteral("Calendar.xml"));
        if (!placed || config.calendarInternalLoadSaveState != RESULT_LOADSAVEOKAY)
            return std::nullopt;
        return boundsToRect(getCalendarBounds(elementRect(placed->layout, u"ntbNotebook"), config.calendarPosition));
    }

    // The bar's text panel where it stands after the first start.
    static QRect barText(const TLayoutMetrics& layout)
    {
        return elementRectExtra(layout, u"PreviewDateInit").adjusted(27, 5, -22, -5);
    }

    // Share in percent of the rectangle in one colour.
    static int share(const QImage& image, const QRect& rect, QRgb colour)
    {
        int same = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                same += image.pixel(x, y) == colour ? 1 : 0;
        return same * 100 / std::max(1, rect.width() * rect.height());
    }

    // Waits until the bar's text panel shows mostly the colour.
    bool barShows(const QString& window, const QRect& text, QRgb colour, int timeoutMs = e2e::kStartLimitMs) const
    {
        return e2e::waitUntil(
            [&] {
                const QImage image = shot(window);
                return !image.isNull() && share(image, text, colour) > 50;
            },
            timeoutMs, 200);
    }

    // Starts the copy with the appointments and its clock at fakeTime (ProgramCopy::startAtFakeTime), and waits
    // for the end of the start: the window, or empty; text: the bar's text panel in it.
    QString startWithAppointments(e2e::ProgramCopy& copy, QProcess*& cv, const std::vector<TReminderEntry>& entries,
        const char* fakeTime, QRect& text) const
    {
        if (e2e::fakeTimeLibrary().isEmpty()) {
            ADD_FAILURE() << "libfaketime is missing (Debian package faketime)";
            return {};
        }
        if (!writeXmlLinesOverwrite(copy.folder() + QStringLiteral("/ReminderData.xml"),
                buildReminderDataLines(entries), 1, true))
            return {};
        cv = copy.startAtFakeTime(fakeTime);
        const QString window = copy.waitForStartedWindow(cv, kTitle);
        const std::optional<e2e::WindowLayout> placed
            = window.isEmpty() ? std::nullopt : layoutOf(window, copy.folder() + u'/');
        if (!placed)
            return {};
        text = barText(placed->layout);
        return window;
    }

    QTemporaryDir shots;
};

// An appointment on 1 March 2027.
TReminderEntry onTheFirstOfMarch(int hour, int minute, const char* subject, TReminderAlarmType alarm)
{
    TReminderEntry e = appointment(QDate(2027, 3, 1), hour, minute, QString::fromLatin1(subject));
    e.reminderAlarmType = alarm;
    return e;
}

// The bar's backgrounds: an appointment due now; a missed one of today; either with the colours swapped.
const QRgb kDueNow = qRgb(0xFF, 0xE1, 0xE1);
const QRgb kMissedToday = qRgb(0xFF, 0xFF, 0xFF);
const QRgb kSwapped = qRgb(0xFF, 0x00, 0x00);

// Height of the drawn text in a cell: the rows holding a pixel that stands out from the cell's corner.
int inkHeight(const QImage& image, const QRect& cell)
{
    const QRgb ground = image.pixel(cell.topLeft());
    int top = -1;
    int bottom = -1;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::max({std::abs(qRed(p) - qRed(ground)), std::abs(qGreen(p) - qGreen(ground)),
                    std::abs(qBlue(p) - qBlue(ground))})
                > 40) {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
        }
    return top < 0 ? 0 : bottom - top + 1;
}

TEST_F(AppointmentSurfacesEndToEnd, EveryDayNumberOfTheCalendarShowsWholeInAWideFont)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    const QString folder = copy.folder() + u'/';
    QProcess* cv = nullptr;
    const QString window
        = startWithSettings(copy, cv, [](TUser& user) { user.userFontMain = QStringLiteral("DejaVu Sans"); });
    ASSERT_FALSE(window.isEmpty());
    const TCalendarConfig config = loadCalendarConfig(folder + QStringLiteral("Calendar.xml"));
    if (!config.calendarVisible) {
        ASSERT_TRUE(type(window, {QStringLiteral("F7")}));
    }
    const std::optional<QRect> panel = calendarRect(window, folder);
    ASSERT_TRUE(panel);
    const TBounds g = calendarPanelLayout(panel->width(), panel->height()).grid;
    const QRect grid(panel->left() + g.left, panel->top() + g.top, g.width, g.height);
    const int columns = config.calendarShowCalendarWeek ? 8 : 7;
    const int firstDayColumn = columns - 7;
    // The day names' row and six weeks share the grid's height; a cell's outer pixel is left to its
    // neighbours.
    const auto cell = [&](int row, int column) {
        const int left = grid.left() + grid.width() * column / columns;
        const int top = grid.top() + grid.height() * row / 7;
        return QRect(left, top, grid.left() + grid.width() * (column + 1) / columns - left,
            grid.top() + grid.height() * (row + 1) / 7 - top)
            .adjusted(1, 1, -1, -1);
    };
    QImage image;
    std::vector<int> heights;
    // Drawn once most day numbers stand as tall as a digit.
    const auto typical = [&] {
        std::vector<int> sorted = heights;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0 : sorted[sorted.size() / 2];
    };
    ASSERT_TRUE(e2e::waitUntil([&] {
        image = shot(window);
        heights.clear();
        for (int row = 1; row < 7 && !image.isNull(); ++row)
            for (int column = firstDayColumn; column < columns; ++column)
                heights.push_back(inkHeight(image, cell(row, column)));
        return typical() >= 6;
    })) << "no calendar drawn at "
        << grid.x() << "," << grid.y();
    // "..." in place of a number is a low line of dots.
    for (size_t i = 0; i < heights.size(); ++i)
        EXPECT_GE(heights[i] * 10, typical() * 6)
            << "week " << i / 7 + 1 << ", day " << i % 7 + 1 << " is cut (" << heights[i] << " pixels high)";
    if (HasFailure())
        image.save(shots.filePath(QStringLiteral("calendar-cut.png")));
    EXPECT_EQ(copy.close(cv, window), 0);
}

TEST_F(AppointmentSurfacesEndToEnd, TheCalendarAndTheBarLieOverTheAppointmentPanel)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    const QString folder = copy.folder() + u'/';
    QProcess* cv = nullptr;
    QString window = startAndWait(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    const std::optional<e2e::WindowLayout> placed = layoutOf(window, folder);
    ASSERT_TRUE(placed);
    const QRect panel = elementRectExtra(placed->layout, u"pnlReminderInit");
    const QRect bar = elementRectExtra(placed->layout, u"PreviewDateInit");
    const TCalendarConfig first = loadCalendarConfig(folder + QStringLiteral("Calendar.xml"));
    ASSERT_TRUE(first.calendarVisible);
    const std::optional<QRect> calendar = calendarRect(window, folder);
    ASSERT_TRUE(calendar);
    ASSERT_TRUE(panel.contains(*calendar)) << "the first places no longer overlap";
    const auto key = [&](const char* name) { return [&, name] { return type(window, {QLatin1String(name)}); }; };

    // The panel comes over the calendar that was shown first, which stays on top of it: F7 hides it in
    // view, and F7 again shows it over the panel.
    ASSERT_TRUE(changesInside(window, panel, key("F8")));
    const QRect shown = appointmentPanelIn(window, folder); // as wide as its row, from the same corner
    ASSERT_TRUE(shown.contains(panel));
    EXPECT_TRUE(changesInside(window, *calendar, key("F7"))) << "F7 hid a calendar no one could see";
    EXPECT_TRUE(changesInside(window, *calendar, key("F7"))) << "F7 showed the calendar under the panel";
    // So does the panel's own calendar picture (the third of its header).
    const QPoint picture = shown.topLeft() + QPoint(8 + 2 * 30 + 12, 34 + 12);
    EXPECT_TRUE(changesInside(window, *calendar, [&] { return click(window, picture); }));
    EXPECT_TRUE(changesInside(window, *calendar, [&] { return click(window, picture); }))
        << "the picture showed the calendar under the panel";

    // The bar dragged by its text onto the panel lies over it there.
    const QPoint grab = bar.topLeft() + QPoint(60, 15);
    // Its right end comes to lie inside the panel.
    const QPoint drop = grab + QPoint(shown.right() - 20 - bar.right(), shown.center().y() - bar.center().y());
    const QRect dropped = bar.translated(drop - grab) & shown;
    ASSERT_GE(dropped.width(), 100);
    EXPECT_TRUE(changesInside(window, dropped, [&] {
        return mouse({QStringLiteral("mousemove --window %1 %2 %3").arg(window).arg(grab.x()).arg(grab.y()),
            QStringLiteral("mousedown 1"),
            QStringLiteral("mousemove --window %1 %2 %3").arg(window).arg(grab.x() + 20).arg(grab.y() - 20),
            QStringLiteral("mousemove --window %1 %2 %3").arg(window).arg(drop.x()).arg(drop.y()),
            QStringLiteral("mouseup 1")});
    })) << "the bar went under the panel";

    // After a restart both panels come back with the calendar on top.
    ASSERT_EQ(copy.close(cv, window), 0);
    window = startAndWait(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    EXPECT_TRUE(changesInside(window, *calendar, key("F7"))) << "the restart put the calendar under the panel";
    EXPECT_EQ(copy.close(cv, window), 0);
}

TEST_F(AppointmentSurfacesEndToEnd, TheBarBlinksWhileAnAppointmentIsDueNow)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    // "Attention! Now is a date" from 10:00 on, for an appointment without an alarm; the one at 18:00 keeps
    // the watcher ticking. The clock stands at 10:00 as long as the test looks.
    QProcess* cv = nullptr;
    QRect text;
    const QString window = startWithAppointments(copy, cv,
        {onTheFirstOfMarch(10, 1, "Dentist", OFF), onTheFirstOfMarch(18, 0, "Dinner", POPUP)}, "2027-03-01 10:00:00",
        text);
    ASSERT_FALSE(window.isEmpty());
    bool sawBackground = false;
    bool sawSwapped = false;
    EXPECT_TRUE(e2e::waitUntil(
        [&] {
            const QImage image = shot(window);
            if (image.isNull())
                return false;
            sawBackground = sawBackground || share(image, text, kDueNow) > 50;
            sawSwapped = sawSwapped || share(image, text, kSwapped) > 50;
            return sawBackground && sawSwapped;
        },
        e2e::kStartLimitMs, 200))
        << "background seen: " << sawBackground << ", swapped colours seen: " << sawSwapped;
    EXPECT_EQ(copy.close(cv, window), 0);
}

TEST_F(AppointmentSurfacesEndToEnd, OnceTheAlarmWasRaisedTheBarTellsOfTheMissedMinuteInItsOwnColours)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    QProcess* cv = nullptr;
    QRect text;
    const QString window
        = startWithAppointments(copy, cv, {onTheFirstOfMarch(10, 1, "Dentist", POPUP)}, "2027-03-01 10:00:30", text);
    ASSERT_FALSE(window.isEmpty());

    // "Attention! Now is a date" blinks while the watcher waits for 10:01; the clock stands until the test
    // has seen it, then runs on to the alarm.
    EXPECT_TRUE(barShows(window, text, kDueNow));
    EXPECT_TRUE(barShows(window, text, kSwapped));
    ASSERT_TRUE(copy.setFakeTime("@2027-03-01 10:00:58"));
    const QString popup = display->waitForWindow(cv->processId(), QStringLiteral("Reminder"));
    ASSERT_FALSE(popup.isEmpty()) << copy.whatRuns(cv).toStdString();

    // Nothing is pending any more, so the watcher rests; at 10:02 the bar says "You have missed in the last
    // minutes: Dentist", white, with the popup still open.
    EXPECT_TRUE(barShows(window, text, kMissedToday)) << "the bar stayed on the appointment due now";
    // OK closes the popup; the bar keeps its text and colours and blinks no more.
    const QPoint ok = QRect(311, 129, 66, 23).translated(4, 41).center();
    ASSERT_TRUE(
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"), popup,
                    QString::number(ok.x()), QString::number(ok.y()), QStringLiteral("click"), QStringLiteral("1")})
            .has_value());
    EXPECT_TRUE(display->waitForMapped(popup, false)) << "the OK button did not close the popup";
    // Longer than two ticks of the watcher: a swap would show.
    EXPECT_FALSE(barShows(window, text, kSwapped, 12000)) << "the bar blinks with nothing pending";
    EXPECT_TRUE(barShows(window, text, kMissedToday));
    EXPECT_EQ(copy.close(cv, window), 0);
}

TEST_F(AppointmentSurfacesEndToEnd, WithoutAnAlarmTheBarFollowsTheClockAllTheSame)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    QProcess* cv = nullptr;
    QRect text;
    const QString window
        = startWithAppointments(copy, cv, {onTheFirstOfMarch(10, 1, "Dentist", OFF)}, "2027-03-01 10:01:10", text);
    ASSERT_FALSE(window.isEmpty());
    // No watcher runs: "Attention! Now is a date" until 10:02, then the missed minute. The clock stands until
    // the test has seen the first.
    EXPECT_TRUE(barShows(window, text, kDueNow));
    ASSERT_TRUE(copy.setFakeTime("@2027-03-01 10:01:50"));
    EXPECT_TRUE(barShows(window, text, kMissedToday)) << "the bar stayed on the appointment due now";
    EXPECT_EQ(copy.close(cv, window), 0);
}

} // namespace
