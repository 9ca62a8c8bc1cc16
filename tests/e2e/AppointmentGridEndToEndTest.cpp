// The appointment panel's columns as a user sees them, read from the grid lines on screenshots of the real
// window: on a 1366 x 768 screen with every font size at 12 and at 16, and on a 1600 x 1200 screen at the
// automatic sizes and at 16, in DejaVu Sans, Liberation Sans and Times New Roman (Liberation Serif); each at
// the panel's first-start size, dragged to its narrowest and dragged wider. The first start's panel shows
// every subject's first 15 characters without scrolling; dates, times and the priority bar always show
// whole; the subject keeps 15 average characters; only below those widths does the grid scroll sideways,
// and then to every column; every pixel the panel gains goes to the subject.
#include "TypingSession.h"
#include "appointments/AppointmentGridRules.h"
#include "appointments/ReminderDataFile.h"
#include "shared/FileOperations.h"
#include "shared/LoadSaveCalendar.h"
#include "shared/LoadSaveReminder.h"
#include "shared/ZoomHelper.h"

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <iostream>

namespace {

constexpr int kHeaderHeight = 64;
constexpr int kGridHeaderRow = 17;
constexpr int kGridRow = 30;
constexpr uint8_t kAutomatic = 0;
constexpr uint8_t kSize12 = 7; // the size choice "12" of every font size list
constexpr uint8_t kSize16 = 11;
// The priority bar of an appointment of high priority.
const QRgb kRedBar = qRgb(220, 40, 40);

// The first start's two examples, and a date as long as any: today's (bold for its priority) and the day
// after tomorrow's, with a long subject.
std::vector<TReminderEntry> shownAppointments(const QDate& today)
{
    std::vector<TReminderEntry> list = exampleReminderData(today);
    const auto add = [&](const QDate& date, int hour, const char* subject, const char* priority) {
        TReminderEntry e = list.front();
        e.reminderYear = date.year();
        e.reminderMonth = uint8_t(date.month());
        e.reminderDay = uint8_t(date.day());
        e.reminderHour = uint8_t(hour);
        e.reminderRepetitionTerm = NONE;
        e.reminderSubject = QLatin1String(subject);
        e.reminderPriority = QLatin1String(priority);
        list.push_back(e);
    };
    add(today, 8, "Dentist", "High");
    add(today.addDays(2), 10, "Quarterly review of the garden plans", "Normal");
    return list;
}

// What the grid's texts need at its font, as the rows draw them (bold for high priority).
struct TextNeeds {
    int date = 0;    // the widest date, with its indent of 5 and room of 3
    int time = 0;    // "00:00" with room of 3 each side
    int subject = 0; // the subject's floor: 15 average characters, or its longest text, with room of 3 each side
    int opening = 0; // every subject's first 15 characters uncut (a longer one ended by "..."), room of 3 each side
};

TextNeeds textNeeds(const QFont& font)
{
    QFont boldFont = font;
    boldFont.setBold(true);
    const QFontMetrics plain(font);
    const QFontMetrics bold(boldFont);
    TextNeeds needs;
    int subjects = 0;
    for (const TReminderEntry& entry : shownAppointments(QDate::currentDate())) {
        const auto texts = reminderRowTexts(entry, QDate::currentDate());
        const QFontMetrics& metrics = entry.reminderPriority == u"High" ? bold : plain;
        needs.date = std::max(needs.date, metrics.horizontalAdvance(texts[1]) + 8);
        subjects = std::max(subjects, metrics.horizontalAdvance(texts[3]) + 6);
        const QString opening = texts[3].size() <= 15 ? texts[3] : texts[3].left(15) + QChar(0x2026);
        needs.opening = std::max(needs.opening, metrics.horizontalAdvance(opening) + 6);
    }
    needs.time = plain.horizontalAdvance(QStringLiteral("00:00")) + 6;
    needs.subject = std::min(15 * plain.averageCharWidth() + 6, subjects);
    return needs;
}

// The panel as a screenshot shows it: where it lies, and its columns after the icon column, left to right,
// as wide as the grid lines between them (the location is hidden: date, time, subject, priority).
struct ShownPanel {
    QRect panel;
    std::vector<int> widths;
    bool scrollBar = false;
    bool fillsTheView = false; // the last column ends at the view's right edge
    QString what() const
    {
        QStringList shown;
        for (int w : widths)
            shown << QString::number(w);
        return QStringLiteral("panel %1 wide, columns %2%3")
            .arg(panel.width())
            .arg(shown.join(u' '))
            .arg(scrollBar ? QStringLiteral(", scroll bar") : QString());
    }
};

struct Case {
    const char* family;
    uint8_t sizeChoice;
};

struct AppointmentGridEndToEnd : e2e::TypingSession {
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "DISPLAY is not set; end-to-end tests run under xvfb-run (scripts/test.sh)";
    }

    // A server of that size with a window manager and a copy of the program after its first start, with
    // the appointments to show. Its panel settings are the ones every case starts from.
    void firstStartOn(QSize screen)
    {
        QString whyNot;
        display = e2e::XDisplay::privateWithWindowManager(&whyNot, screen);
        ASSERT_TRUE(display) << whyNot.toStdString();
        copy = std::make_unique<e2e::ProgramCopy>(*display);
        ASSERT_TRUE(copy->valid());
        folder = copy->folder() + u'/';
        QProcess* cv = nullptr;
        const QString window = startAndWait(*copy, cv);
        ASSERT_FALSE(window.isEmpty());
        ASSERT_EQ(copy->close(cv, window), 0);
        firstStart = loadReminderConfigFile(folder + QStringLiteral("ReminderConfig.xml"));
        ASSERT_EQ(firstStart.reminderConfigInternalLoadSaveState, RESULT_LOADSAVEOKAY);
        ASSERT_FALSE(firstStart.reminderConfigReminderVisible);
        ASSERT_TRUE(writeXmlLinesOverwrite(folder + QStringLiteral("ReminderData.xml"),
            buildReminderDataLines(shownAppointments(QDate::currentDate())), 1, true));
        TCalendarConfig calendar = loadCalendarConfig(folder + QStringLiteral("Calendar.xml"));
        calendar.calendarVisible = false; // nothing over the appointment panel
        ASSERT_EQ(saveCalendarConfig(calendar, folder + QStringLiteral("Calendar.xml"), true), 0);
    }

    // A start in that font with every font size at that choice, the panel as the first start left it; F8
    // shows it.
    QString startIn(const Case& c, QProcess*& cv)
    {
        TUser user = loadUser(folder + "User.xml", folder);
        user.userFontMain = QLatin1String(c.family);
        TReminderConfig reminder = firstStart;
        for (uint8_t* size :
            {&user.userFontSizeTextFields, &user.userFontSizeDecriptions, &user.userFontSizeCategoryButtons,
                &user.userFontSizePageTabs, &reminder.reminderConfigFontSizeMainReminder,
                &reminder.reminderConfigPreviewFieldFontSize, &reminder.reminderConfigFontSizeAlarmDialog})
            *size = c.sizeChoice;
        TCalendarConfig calendar = loadCalendarConfig(folder + QStringLiteral("Calendar.xml"));
        calendar.calendarFontSize = c.sizeChoice;
        if (saveUser(user, folder + "User.xml", true) != RESULT_LOADSAVEOKAY
            || saveReminderConfigFile(reminder, folder + QStringLiteral("ReminderConfig.xml"), true)
                != RESULT_LOADSAVEOKAY
            || saveCalendarConfig(calendar, folder + QStringLiteral("Calendar.xml"), true) != 0)
            return {};
        const QString window = startAndWait(*copy, cv);
        if (window.isEmpty() || !type(window, {QStringLiteral("F8")}))
            return {};
        return window;
    }

    // The grid's font: the main font at the panel's size.
    QFont gridFont(const e2e::WindowLayout& placed) const
    {
        QFont font(loadUser(folder + "User.xml", folder).userFontMain);
        const TReminderConfig stored = loadReminderConfigFile(folder + QStringLiteral("ReminderConfig.xml"));
        font.setPointSize(elementFontSize(placed.layout, u"Reminder", stored.reminderConfigFontSizeMainReminder));
        return font;
    }

    QImage shot(const QString& window) const
    {
        const QString file = shots.filePath(QStringLiteral("shot.png"));
        QFile::remove(file);
        return display->screenshot(window, file) ? QImage(file).convertToFormat(QImage::Format_RGB32) : QImage();
    }

    // A screenshot once area shows the same twice in a row and drawn holds; null when that never comes.
    QImage settledShot(
        const QString& window, const QRect& area,
        const std::function<bool(const QImage&)>& drawn = [](const QImage&) { return true; }) const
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

    QString at(const QString& window, int x, int y) const
    {
        return QStringLiteral("mousemove --window %1 %2 %3").arg(window).arg(x).arg(y);
    }

    // The header's left edge dragged from panel's left to x in a few steps.
    bool dragLeftEdge(const QString& window, const QRect& panel, int x) const
    {
        const int y = panel.top() + kHeaderHeight / 2;
        QStringList drag{at(window, panel.left() + 2, y), QStringLiteral("mousedown 1")};
        for (int step = 1; step <= 8; ++step)
            drag << at(window, panel.left() + 2 + (x - panel.left()) * step / 8, y);
        drag << QStringLiteral("mouseup 1");
        return mouse(drag);
    }

    // The panel's columns, read from the screen: scrolled to the end, where the priority column shows, then
    // back two arrow steps of the scroll bar at a time until every grid line was seen, each view placed by
    // matching it to the one before.
    std::optional<ShownPanel> readPanel(const QString& window, const QRect& panel, int rows) const
    {
        const QRect grid(panel.left() + 8, panel.top() + kHeaderHeight, panel.width() - 16,
            panel.height() - kHeaderHeight - 8);
        QRect view;
        const auto rowsOf = [&](const QRect& v) {
            return QRect(v.left(), v.top(), v.width(), kGridHeaderRow + rows * (kGridRow + 1));
        };
        // The last column in view, as the red bars of the appointments of high priority beside a grid line
        // show: the view at its end, or the whole grid when it does not scroll. The grid's frame is at most 2
        // pixels wide.
        std::vector<int> lines;
        const auto lastColumnShown = [&](const QImage& image) {
            for (int frame = 0; frame < 4; ++frame) {
                view = grid.adjusted(frame, frame, -frame, -frame);
                lines = gridLines(image, view, rows);
                if (!lines.empty()
                    && redPixels(image, QRect(lines.back() - 40, view.top() + kGridHeaderRow, 37, rows * kGridRow))
                        > 20)
                    return true;
            }
            return false;
        };
        // A click on one of the scroll bar's arrows scrolls by a step.
        const auto arrow = [&](bool right, int clicks) {
            return mouse({at(window, right ? grid.right() - 9 : grid.left() + 9, grid.bottom() - 9),
                QStringLiteral("click --repeat %1 --delay 20 1").arg(clicks)});
        };
        QImage image = settledShot(window, grid);
        if (image.isNull())
            return std::nullopt;
        ShownPanel shown;
        shown.panel = panel;
        const QRect inside = grid.adjusted(2, 2, -2, -2);
        shown.scrollBar = scrollBarShown(image, inside, rowsOf(inside));
        if (shown.scrollBar && !arrow(true, 60))
            return std::nullopt;
        image = settledShot(window, grid, lastColumnShown);
        if (image.isNull())
            return std::nullopt;
        const QRect rowsArea = rowsOf(view);
        shown.fillsTheView = !shown.scrollBar && lines.back() == view.right();
        int offset = 0;
        // The icon column's line and the four columns' right lines.
        while (lines.size() < 5 && offset > -5000) {
            const QImage before = image.copy(rowsArea);
            if (!arrow(false, 2))
                return std::nullopt;
            image = settledShot(window, grid, [&](const QImage& next) { return next.copy(rowsArea) != before; });
            if (image.isNull())
                return std::nullopt;
            const int shift = shiftBetween(image.copy(rowsArea), before);
            if (shift <= 0)
                return std::nullopt;
            offset -= shift;
            for (int x : gridLines(image, view, rows))
                lines.push_back(x + offset);
            std::sort(lines.begin(), lines.end());
            lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
        }
        for (size_t i = 1; i < lines.size(); ++i)
            shown.widths.push_back(lines[i] - lines[i - 1] - 1);
        return shown;
    }

    // Whether a grid line runs down the header and every appointment row at x in grid (or its view: its frame
    // is at most 2 pixels wide, so a few pixels into each cell is inside it).
    static bool lineAt(const QImage& image, int x, const QRect& grid, int rows)
    {
        const int header = grid.top() + 5;
        const QRgb line = image.pixel(x, header);
        // At the view's right edge the frame follows, which may be drawn in the grid lines' colour.
        if (line == image.pixel(x - 1, header) || (x < grid.right() && line == image.pixel(x + 1, header))
            || line != image.pixel(x, grid.top() + 12))
            return false;
        for (int r = 0; r < rows; ++r)
            for (int y : {5, 15, 24})
                if (image.pixel(x, grid.top() + 1 + kGridHeaderRow + 1 + r * (kGridRow + 1) + y) != line)
                    return false;
        return true;
    }

    // x of each grid line in the view.
    static std::vector<int> gridLines(const QImage& image, const QRect& view, int rows)
    {
        std::vector<int> lines;
        for (int x = view.left() + 1; x <= view.right(); ++x)
            if (lineAt(image, x, view, rows))
                lines.push_back(x);
        return lines;
    }

    // The horizontal scroll bar at the view's bottom, below the rows: other than the grid's empty base.
    static bool scrollBarShown(const QImage& image, const QRect& view, const QRect& rowsArea)
    {
        const QRgb base = image.pixel(view.left() + 5, rowsArea.bottom() + 4);
        int other = 0;
        for (int x = view.left() + 20; x < view.right() - 20; ++x)
            other += image.pixel(x, view.bottom() - 4) != base ? 1 : 0;
        return other > (view.width() - 40) * 4 / 5;
    }

    // How far the content of before moved left in after: the smallest shift at which they agree.
    static int shiftBetween(const QImage& before, const QImage& after)
    {
        for (int shift = 1; shift < before.width() - 10; ++shift)
            if (before.copy(shift, 0, before.width() - shift, before.height())
                == after.copy(0, 0, before.width() - shift, before.height()))
                return shift;
        return -1;
    }

    static int redPixels(const QImage& image, const QRect& rect)
    {
        int red = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                red += image.valid(x, y) && image.pixel(x, y) == kRedBar ? 1 : 0;
        return red;
    }

    // The panel after a drag of its left edge towards x: its new left edge once the screen shows it.
    QRect draggedPanel(const QString& window, const QRect& panel, int x, const QRect& notebook) const
    {
        if (!dragLeftEdge(window, panel, x))
            return {};
        const int y = panel.top() + kHeaderHeight / 2;
        int left = -1;
        const QImage image = settledShot(window, notebook, [&](const QImage& shown) {
            left = appointmentPanelLeft(shown, notebook, y);
            return left >= 0 && left != panel.left();
        });
        if (image.isNull())
            return {};
        return QRect(QPoint(left, panel.top()), panel.bottomRight());
    }

    // Every case on one screen: the panel at its first-start size and dragged, each read from the screen
    // and judged.
    void checkEveryCase(QSize screen, std::initializer_list<Case> cases)
    {
        firstStartOn(screen);
        ASSERT_FALSE(HasFatalFailure());
        const int rows = int(shownAppointments(QDate::currentDate()).size());
        for (const Case& c : cases) {
            const std::string what = QStringLiteral("%1 x %2, %3, size choice %4")
                                         .arg(screen.width())
                                         .arg(screen.height())
                                         .arg(QLatin1String(c.family))
                                         .arg(c.sizeChoice)
                                         .toStdString();
            SCOPED_TRACE(what);
            QProcess* cv = nullptr;
            const QString window = startIn(c, cv);
            ASSERT_FALSE(window.isEmpty());
            const std::optional<e2e::WindowLayout> placed = layoutOf(window, folder);
            ASSERT_TRUE(placed);
            const QRect notebook = elementRect(placed->layout, u"ntbNotebook");
            const QRect firstPanel = appointmentPanelIn(window, folder);
            ASSERT_TRUE(firstPanel.isValid()) << "no panel at the first start's place";
            const TextNeeds needs = textNeeds(gridFont(*placed));

            // The panel at its first-start size, then its left edge dragged: as narrow as it may be (just over a
            // fifth of the notebook), to the notebook's left edge, and back 150 pixels.
            const std::pair<const char*, std::function<int(const QRect&)>> steps[] = {
                {"first start", nullptr},
                {"narrowest", [&](const QRect& p) { return p.right() + 1 - (notebook.width() / 5 + 1); }},
                {"widest", [&](const QRect&) { return notebook.left(); }},
                {"150 narrower", [&](const QRect& p) { return p.left() + 150; }},
            };
            std::vector<ShownPanel> states;
            QRect panel = firstPanel;
            std::string measured = what;
            for (const auto& [step, leftEdge] : steps) {
                if (leftEdge)
                    panel = draggedPanel(window, panel, leftEdge(panel), notebook);
                ASSERT_TRUE(panel.isValid()) << "the panel was not dragged: " << step;
                const std::optional<ShownPanel> shown = readPanel(window, panel, rows);
                ASSERT_TRUE(shown) << "the panel could not be read: " << step;
                states.push_back(*shown);
                measured += std::string("; ") + step + ": " + shown->what().toStdString();
            }
            ASSERT_EQ(copy->close(cv, window), 0);
            std::cout << measured << "; needs: date " << needs.date << ", time " << needs.time << ", subject's floor "
                      << needs.subject << ", the subjects' openings " << needs.opening << "\n";

            for (size_t i = 0; i < states.size(); ++i) {
                const ShownPanel& s = states[i];
                SCOPED_TRACE(steps[i].first);
                ASSERT_EQ(s.widths.size(), 4u);
                // Text measures of this process may differ from the program's by a pixel.
                EXPECT_GE(s.widths[0], needs.date - 1) << "a date is cut";
                EXPECT_GE(s.widths[1], needs.time - 1) << "a time is cut";
                EXPECT_GE(s.widths[2], needs.subject - 1) << "the subject has less than 15 characters";
                EXPECT_GE(s.widths[3], 69 + 2) << "the priority bar is cut";
                for (size_t col : {0, 1, 3})
                    EXPECT_EQ(s.widths[col], states.front().widths[col]) << "column " << col << " changed";
                if (i == 0) {
                    EXPECT_FALSE(s.scrollBar) << "the first start's panel scrolls";
                    EXPECT_GE(s.widths[2], needs.opening - 1) << "a subject's first 15 characters are cut";
                }
                if (s.scrollBar) {
                    EXPECT_LE(s.widths[2], needs.subject + 2) << "a scroll bar while the subject has more";
                } else {
                    EXPECT_TRUE(s.fillsTheView) << "the columns do not fill the grid";
                }
                // Between two sizes without a scroll bar every pixel gained or lost is the subject's.
                if (i > 0 && !s.scrollBar && !states[i - 1].scrollBar) {
                    EXPECT_EQ(s.widths[2] - states[i - 1].widths[2], s.panel.width() - states[i - 1].panel.width());
                }
            }
            EXPECT_EQ(states[1].panel.width(), notebook.width() / 5 + 1) << "the panel is not at its narrowest";
            EXPECT_TRUE(states[1].scrollBar);
            EXPECT_FALSE(states[2].scrollBar) << "the widest panel scrolls";
            EXPECT_FALSE(states[3].scrollBar) << "150 pixels narrower than the widest, the panel scrolls";
        }
    }

    std::unique_ptr<e2e::ProgramCopy> copy;
    QString folder; // with a trailing '/'
    TReminderConfig firstStart;
    QTemporaryDir shots;
};

TEST_F(AppointmentGridEndToEnd, OnALaptopScreenAt12PointsDatesStayWholeAndTheSubjectTakesTheRest)
{
    checkEveryCase({1366, 768}, {{"DejaVu Sans", kSize12}, {"Liberation Sans", kSize12}, {"Times New Roman", kSize12}});
}

TEST_F(AppointmentGridEndToEnd, OnALaptopScreenAt16PointsDatesStayWholeAndTheSubjectTakesTheRest)
{
    checkEveryCase({1366, 768}, {{"DejaVu Sans", kSize16}, {"Liberation Sans", kSize16}, {"Times New Roman", kSize16}});
}

TEST_F(AppointmentGridEndToEnd, OnALargeScreenDatesStayWholeAndTheSubjectTakesTheRest)
{
    checkEveryCase({1600, 1200},
        {{"DejaVu Sans", kAutomatic}, {"Liberation Sans", kAutomatic}, {"Times New Roman", kAutomatic},
            {"DejaVu Sans", kSize16}, {"Times New Roman", kSize16}});
}

} // namespace
