// The calendar, the appointment panel and the next-appointment bar as a user sees them: the real
// program on a 1600 x 1200 screen under a window manager, judged on its screenshots. Every day number of
// the calendar shows whole in a wide font; the calendar lies over the appointment panel whenever it is
// shown, the bar over both; the bar blinks while an appointment is due.
#include "TypingSession.h"
#include "appointments/CalendarPanelRules.h"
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
        return e2e::waitUntil([&] { return shot(window).copy(rect) != before; }, 10000, 200);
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

    QTemporaryDir shots;
};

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
    EXPECT_TRUE(changesInside(window, *calendar, key("F7"))) << "F7 hid a calendar no one could see";
    EXPECT_TRUE(changesInside(window, *calendar, key("F7"))) << "F7 showed the calendar under the panel";
    // So does the panel's own calendar picture (the third of its header).
    const QPoint picture = panel.topLeft() + QPoint(8 + 2 * 30 + 12, 34 + 12);
    EXPECT_TRUE(changesInside(window, *calendar, [&] { return click(window, picture); }));
    EXPECT_TRUE(changesInside(window, *calendar, [&] { return click(window, picture); }))
        << "the picture showed the calendar under the panel";

    // The bar dragged by its text onto the panel lies over it there.
    const QPoint grab = bar.topLeft() + QPoint(60, 15);
    // Its right end comes to lie inside the panel.
    const QPoint drop = grab + QPoint(panel.right() - 20 - bar.right(), panel.center().y() - bar.center().y());
    const QRect dropped = bar.translated(drop - grab) & panel;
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

// ReminderData.xml with appointments on 1 March 2027: at 10:01 without an alarm, and at 18:00 with one,
// which keeps the watcher ticking.
QByteArray dentistAtTenOhOne()
{
    QStringList lines{QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"),
        QStringLiteral("<CorvellumReminderData>"), QStringLiteral("<ReminderDataRows>"), QStringLiteral("2"),
        QStringLiteral("</ReminderDataRows>"), QStringLiteral("<ReminderDataSets>")};
    const auto add = [&lines](int id, int hour, int minute, const char* subject, const char* alarm) {
        lines << QStringLiteral("<DataSet id= \"%1\">").arg(id) << QStringLiteral("2027") << QStringLiteral("3")
              << QStringLiteral("1") << QString::number(hour) << QString::number(minute) << QLatin1String(subject)
              << QString() << QStringLiteral("NORMAL") << QLatin1String(alarm) << QStringLiteral("0")
              << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("ATDATE") << QStringLiteral("Category")
              << QStringLiteral("Page") << QStringLiteral("Field") << QStringLiteral("NONE") << QString()
              << QStringLiteral("0") << QStringLiteral("Free1") << QStringLiteral("Free2")
              << QStringLiteral("</DataSet>");
    };
    add(1, 10, 1, "Dentist", "OFF");
    add(2, 18, 0, "Dinner", "POPUP");
    lines << QStringLiteral("</ReminderDataSets>") << QStringLiteral("</CorvellumReminderData>");
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

TEST_F(AppointmentSurfacesEndToEnd, TheBarBlinksWhileAnAppointmentIsDueNow)
{
    ASSERT_FALSE(e2e::fakeTimeLibrary().isEmpty()) << "libfaketime is missing (Debian package faketime)";
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    QFile data(copy.folder() + QStringLiteral("/ReminderData.xml"));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write(dentistAtTenOhOne());
    data.close();
    // "Attention! Now is a date" from 10:00 on: the text is refreshed at every tick of the watcher.
    QProcess* cv = copy.startAtFakeTime("@2027-03-01 10:00:00");
    const QString window = copy.waitForStartedWindow(cv, kTitle);
    ASSERT_FALSE(window.isEmpty());
    const std::optional<e2e::WindowLayout> placed = layoutOf(window, copy.folder() + u'/');
    ASSERT_TRUE(placed);
    const QRect text = elementRectExtra(placed->layout, u"PreviewDateInit").adjusted(27, 5, -22, -5);
    // Share of the text panel in a colour: the background, then the text colour swapped in.
    const auto share = [&](const QImage& image, QRgb colour) {
        int same = 0;
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left(); x <= text.right(); ++x)
                same += image.pixel(x, y) == colour ? 1 : 0;
        return same * 100 / std::max(1, text.width() * text.height());
    };
    const QRgb background = qRgb(0xFF, 0xE1, 0xE1);
    const QRgb swapped = qRgb(0xFF, 0x00, 0x00);
    bool sawBackground = false;
    bool sawSwapped = false;
    EXPECT_TRUE(e2e::waitUntil(
        [&] {
            const QImage image = shot(window);
            if (image.isNull())
                return false;
            sawBackground = sawBackground || share(image, background) > 50;
            sawSwapped = sawSwapped || share(image, swapped) > 50;
            return sawBackground && sawSwapped;
        },
        30000, 200))
        << "background seen: " << sawBackground << ", swapped colours seen: " << sawSwapped;
    EXPECT_EQ(copy.close(cv, window), 0);
}

} // namespace
