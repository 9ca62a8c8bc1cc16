// The appointment panel's columns as a user sees them: on a 1366 x 768 screen with every font size at 12 and
// on a 1600 x 1200 screen with DejaVu Sans, F8 shows the subject of each appointment readable beside its date
// and time; a panel dragged to its narrowest keeps the subject readable and scrolls sideways to every column.
// Judged on screenshots of the real window and on the column widths the program leaves in ReminderConfig.xml.
#include "TypingSession.h"
#include "appointments/AppointmentGridRules.h"
#include "appointments/ReminderDataFile.h"
#include "shared/CoordinatesLibrary.h"
#include "shared/LoadSaveCalendar.h"
#include "shared/LoadSaveReminder.h"
#include "shared/ZoomHelper.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <iostream>

namespace {

constexpr uint8_t kSize12 = 7; // the size choice "12" of every font size list
constexpr int kHeaderHeight = 64;
constexpr int kGridHeaderRow = 17;
constexpr int kGridRow = 30;
// The priority bar of an appointment of high priority.
const QRgb kRedBar = qRgb(220, 40, 40);

struct AppointmentGridEndToEnd : e2e::TypingSession {
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "DISPLAY is not set; end-to-end tests run under xvfb-run (scripts/test.sh)";
    }

    // A server of that size with a window manager, a copy of the program, and a first start whose settings
    // are then changed: the main font, and with largeFonts every font size at 12. The calendar stays hidden,
    // so that nothing lies over the appointment panel.
    QString startOn(QSize screen, const QString& family, bool largeFonts, QProcess*& cv)
    {
        copy.reset(); // before the server it runs on
        QString whyNot;
        display = e2e::XDisplay::privateWithWindowManager(&whyNot, screen);
        if (!display) {
            ADD_FAILURE() << whyNot.toStdString();
            return {};
        }
        copy = std::make_unique<e2e::ProgramCopy>(*display);
        if (!copy->valid())
            return {};
        folder = copy->folder() + u'/';
        return startWithSettings(*copy, cv, [&](TUser& user) {
            if (!family.isEmpty())
                user.userFontMain = family;
            TReminderConfig reminder = loadReminderConfigFile(folder + QStringLiteral("ReminderConfig.xml"));
            TCalendarConfig calendar = loadCalendarConfig(folder + QStringLiteral("Calendar.xml"));
            calendar.calendarVisible = false;
            if (largeFonts) {
                for (uint8_t* size : {&user.userFontSizeTextFields, &user.userFontSizeDecriptions,
                         &user.userFontSizeCategoryButtons, &user.userFontSizePageTabs,
                         &reminder.reminderConfigFontSizeMainReminder, &reminder.reminderConfigPreviewFieldFontSize,
                         &reminder.reminderConfigFontSizeAlarmDialog, &calendar.calendarFontSize})
                    *size = kSize12;
            }
            EXPECT_EQ(saveReminderConfigFile(reminder, folder + QStringLiteral("ReminderConfig.xml"), true),
                RESULT_LOADSAVEOKAY);
            EXPECT_EQ(saveCalendarConfig(calendar, folder + QStringLiteral("Calendar.xml"), true), 0);
        });
    }

    // The panel where the settings place it, in the window.
    QRect panelRect(const QString& window) const
    {
        const std::optional<e2e::WindowLayout> placed = layoutOf(window, folder);
        const TReminderConfig stored = loadReminderConfigFile(folder + QStringLiteral("ReminderConfig.xml"));
        if (!placed || stored.reminderConfigInternalLoadSaveState != RESULT_LOADSAVEOKAY)
            return {};
        return boundsToRect(
            getReminderBounds(stored.reminderConfigMainReminderPosition, elementRect(placed->layout, u"ntbNotebook")));
    }

    // The grid's font: the main font at the panel's size.
    QFont gridFont(const QString& window) const
    {
        const std::optional<e2e::WindowLayout> placed = layoutOf(window, folder);
        const TReminderConfig stored = loadReminderConfigFile(folder + QStringLiteral("ReminderConfig.xml"));
        QFont font(loadUser(folder + "User.xml", folder).userFontMain);
        if (placed)
            font.setPointSize(elementFontSize(placed->layout, u"Reminder", stored.reminderConfigFontSizeMainReminder));
        return font;
    }

    QImage shot(const QString& window) const
    {
        const QString file = shots.filePath(QStringLiteral("shot.png"));
        QFile::remove(file);
        return display->screenshot(window, file) ? QImage(file).convertToFormat(QImage::Format_RGB32) : QImage();
    }

    // A screenshot once the window shows the same inside area twice in a row (the grid's scroll bars are laid
    // out and its columns spread again after them; a caret may blink elsewhere) and drawn holds; null when
    // that never comes.
    QImage settledShot(const QString& window, const QRect& area, const std::function<bool(const QImage&)>& drawn) const
    {
        QImage last;
        QImage image;
        const bool settled = e2e::waitUntil([&] {
            last = image;
            image = shot(window);
            return !image.isNull() && !last.isNull() && image.copy(area) == last.copy(area) && drawn(image);
        });
        return settled ? image : QImage();
    }

    // Keeps the picture beside the test's output when the test failed.
    void keepOnFailure(const QImage& image, const char* name) const
    {
        if (HasFailure() && !image.isNull()) {
            const QString path = QDir::temp().filePath(QLatin1String(name));
            image.save(path);
            std::cerr << "screenshot: " << path.toStdString() << "\n";
        }
    }

    std::unique_ptr<e2e::ProgramCopy> copy;
    QString folder; // with a trailing '/'
    QTemporaryDir shots;
};

// The column widths the program left in ReminderConfig.xml, by grid column (1..5; -1 hidden).
TReminderColumnWidths storedWidths(const QString& folder)
{
    const TReminderConfig stored = loadReminderConfigFile(folder + QStringLiteral("ReminderConfig.xml"));
    TReminderColumnWidths widths{REMINDER_ICON_COLUMN_WIDTH};
    for (size_t c = 1; c < REMINDER_GRID_COLUMNS; ++c) {
        const TReminderConfigColumn& column = stored.reminderConfigColumns[c - 1];
        widths[c] = column.reminderConfigColumnVisible ? column.reminderConfigColumnWidth : -1;
    }
    return widths;
}

// Whether a subject column of that width shows the first eight characters of every first-start subject, as
// the grid draws them (bold for high priority, 3 pixels of room at each side); the failure names what shows.
testing::AssertionResult subjectsReadable(const QFont& font, int width)
{
    QFont bold = font;
    bold.setBold(true);
    for (const TReminderEntry& entry : exampleReminderData(QDate::currentDate())) {
        const QString subject = reminderSubjectText(entry);
        const QString shown = QFontMetrics(entry.reminderPriority == u"High" ? bold : font)
                                  .elidedText(subject, Qt::ElideRight, width - 6);
        if (!shown.startsWith(subject.left(8)))
            return testing::AssertionFailure() << "the subject shows \"" << shown.toStdString() << "\"";
    }
    return testing::AssertionSuccess();
}

// Pixels in rect of the image: dark ones (drawn text), or those of one colour.
int darkPixels(const QImage& image, const QRect& rect)
{
    int dark = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            dark += image.valid(x, y) && qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    return dark;
}

int pixelsOf(const QImage& image, const QRect& rect, QRgb colour)
{
    int same = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            same += image.valid(x, y) && image.pixel(x, y) == colour ? 1 : 0;
    return same;
}

// Where the grid's column col starts inside its frame, and the top of a row (0 the header).
int columnLeft(const TReminderColumnWidths& widths, int col)
{
    int left = 0;
    for (int c = 0; c < col; ++c)
        if (widths[size_t(c)] >= 0)
            left += widths[size_t(c)] + 1;
    return left;
}

int rowTop(int row)
{
    return row == 0 ? 0 : kGridHeaderRow + 1 + (row - 1) * (kGridRow + 1);
}

QRect gridOf(const QRect& panel)
{
    return {panel.left() + 8, panel.top() + kHeaderHeight, panel.width() - 16, panel.height() - kHeaderHeight - 8};
}

// The first start's panel, shown by F8: the subject shows its first eight characters and stands inside the
// grid, its header and text drawn; the time stays whole. Before, the date, time and priority bar
// took the whole width and the subject was 15 pixels or fewer.
TEST_F(AppointmentGridEndToEnd, F8ShowsEverySubjectReadableOnALaptopScreenAndInAWideFont)
{
    struct Case {
        const char* what;
        QSize screen;
        const char* family;
        bool largeFonts;
    };
    for (const Case& c : {Case{"1366 x 768, every font size 12", {1366, 768}, "", true},
             Case{"1600 x 1200, DejaVu Sans", {1600, 1200}, "DejaVu Sans", false}}) {
        SCOPED_TRACE(c.what);
        QProcess* cv = nullptr;
        const QString window = startOn(c.screen, QLatin1String(c.family), c.largeFonts, cv);
        ASSERT_FALSE(window.isEmpty());
        ASSERT_TRUE(type(window, {QStringLiteral("F8")}));
        const QRect grid = gridOf(panelRect(window));
        ASSERT_TRUE(grid.isValid());
        // Drawn once the grid's header row holds its texts.
        const QImage image = settledShot(window, grid, [&](const QImage& shown) {
            return darkPixels(shown, QRect(grid.left(), grid.top() + 2, grid.width(), 13)) > 0;
        });
        ASSERT_FALSE(image.isNull());
        const QFont font = gridFont(window);
        ASSERT_EQ(copy->close(cv, window), 0);

        const TReminderColumnWidths widths = storedWidths(folder);
        const QFontMetrics metrics(font);
        EXPECT_TRUE(subjectsReadable(font, widths[3]));
        EXPECT_GE(widths[2], metrics.horizontalAdvance(QStringLiteral("00:00")));
        // Inside the grid (its frame of at most 2 pixels), with its header and its text drawn.
        const int left = grid.left() + 2 + columnLeft(widths, 3);
        const int right = left + widths[3];
        EXPECT_LE(right, grid.right() - 2) << "the subject column passes the grid's edge";
        const QRect header(left + 4, grid.top() + 3, std::min(right, grid.right()) - left - 8, kGridHeaderRow - 6);
        const QRect firstRow(header.left(), grid.top() + 2 + rowTop(1) + 6, header.width(), kGridRow - 12);
        EXPECT_GT(darkPixels(image, header), 10) << "no header over the subject";
        EXPECT_GT(darkPixels(image, firstRow), 20) << "no subject in the first row";
        keepOnFailure(image, "appointment-grid-subject.png");
    }
}

// The panel's left edge dragged until it is at its narrowest (a fifth of the notebook): the subject still
// shows its first eight characters, the columns pass the grid's edge, and the wheel scrolls the grid sideways until
// the last column, the red priority bar of the appointment of high priority, shows. Before, the subject was
// 15 pixels wide and the columns beyond the edge could not be reached.
TEST_F(AppointmentGridEndToEnd, APanelDraggedToItsNarrowestScrollsSidewaysToTheSubjectAndEveryColumn)
{
    QProcess* cv = nullptr;
    const QString window = startOn({1366, 768}, QString(), true, cv);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(type(window, {QStringLiteral("F8")}));
    const QRect wide = panelRect(window);
    ASSERT_TRUE(wide.isValid());
    const std::optional<e2e::WindowLayout> placed = layoutOf(window, folder);
    ASSERT_TRUE(placed);
    const QRect notebook = elementRect(placed->layout, u"ntbNotebook");

    // The header's left edge, pixel by pixel to the right: a step that would leave the panel narrower than
    // a fifth of the notebook is refused, the later ones too.
    const auto at
        = [&](int x, int y) { return QStringLiteral("mousemove --window %1 %2 %3").arg(window).arg(x).arg(y); };
    const int y = wide.top() + kHeaderHeight / 2;
    QStringList drag{at(wide.left() + 2, y), QStringLiteral("mousedown 1")};
    for (int x = wide.left() + 3; x <= wide.right(); ++x)
        drag << at(x, y);
    drag << QStringLiteral("mouseup 1");
    ASSERT_TRUE(mouse(drag));

    // The header's dark blue marks where the panel now begins; the page beside it is light.
    const auto header = [](QRgb p) { return qGray(p) < 160 && qBlue(p) > qRed(p) + 30; };
    int left = -1;
    QImage image = settledShot(window, wide, [&](const QImage& shown) {
        left = -1;
        for (int x = wide.left(); x + 2 < wide.right() && left < 0; ++x)
            if (header(shown.pixel(x, y)) && header(shown.pixel(x + 1, y)) && header(shown.pixel(x + 2, y)))
                left = x;
        return left > wide.left() + 20;
    });
    ASSERT_FALSE(image.isNull()) << "the panel was not narrowed";
    const QRect narrow(left, wide.top(), wide.right() - left + 1, wide.height());
    EXPECT_LE(narrow.width(), notebook.width() / 5 + 3) << "the panel is not at its narrowest";
    const QRect grid = gridOf(narrow);
    // The red bar of the second row (the appointment of high priority) at the grid's right end.
    const QRect rightEnd(grid.right() - 40, grid.top() + 2 + rowTop(2) + 4, 37, kGridRow - 8);
    EXPECT_EQ(pixelsOf(image, rightEnd, kRedBar), 0) << "the priority bar already shows";
    const QImage before = image;

    // The wheel turned sideways over the grid's first row scrolls it to its end.
    ASSERT_TRUE(mouse({at(grid.center().x(), grid.top() + 2 + rowTop(1) + kGridRow / 2),
        QStringLiteral("click --repeat 20 --delay 30 7")}));
    const bool reached = e2e::waitUntil([&] {
        image = shot(window);
        return !image.isNull() && pixelsOf(image, rightEnd, kRedBar) > 20;
    });
    EXPECT_TRUE(reached) << "the last column cannot be reached";
    const QFont font = gridFont(window);
    ASSERT_EQ(copy->close(cv, window), 0);

    const TReminderColumnWidths widths = storedWidths(folder);
    EXPECT_TRUE(subjectsReadable(font, widths[3]));
    EXPECT_GE(widths[2], QFontMetrics(font).horizontalAdvance(QStringLiteral("00:00")));
    EXPECT_GT(columnLeft(widths, REMINDER_GRID_COLUMNS), grid.width()) << "the columns fit: nothing to scroll";
    // Scrolled to its end, the subject's text stands in the view.
    const int subjectRight = grid.right() - 2 - (widths[5] + 1);
    const QRect subject(QPoint(std::max(subjectRight - widths[3] + 4, grid.left() + 4), rightEnd.top()),
        QPoint(subjectRight - 4, rightEnd.bottom()));
    EXPECT_GT(darkPixels(image, subject), 20) << "no subject after scrolling";
    keepOnFailure(before, "appointment-grid-narrow.png");
    keepOnFailure(image, "appointment-grid-narrow-scrolled.png");
}

} // namespace
