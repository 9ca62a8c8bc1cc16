// Appointments through the running program: F8 shows the appointment panel, its new-appointment picture
// opens the editor, and the appointment typed there is saved and raises its alarm at its minute (the
// program's clock set from outside by libfaketime); a double click and Enter change an appointment, Del
// deletes it after its question; a day double-clicked in the calendar is the new appointment's day; two copies on one
// data folder both keep what they added.
#include "TypingSession.h"
#include "appointments/AppointmentGridRules.h"
#include "appointments/CalendarPanelRules.h"
#include "appointments/ReminderDataFile.h"
#include "categories/TextTools.h"
#include "platform/MonthCalendar.h"
#include "shared/LoadSaveCalendar.h"
#include "shared/LoadSaveReminder.h"
#include "shared/ZoomHelper.h"

#include <QCalendarWidget>
#include <QTableView>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString kTitle = e2e::kMainWindowTitle;

struct AppointmentsEndToEnd : e2e::TypingSession {
    void SetUp() override
    {
        TypingSession::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_FALSE(e2e::fakeTimeLibrary().isEmpty()) << "libfaketime is missing (Debian package faketime)";
    }

    // F8 shows the panel of the program in folder; its rectangle in the window. The program shows it while it
    // handles the key, so input sent afterwards already meets the panel.
    QRect showPanel(const QString& window, const QString& folder) const
    {
        if (!type(window, {QStringLiteral("F8")}))
            return {};
        return appointmentPanelIn(window, folder + u'/');
    }

    // Starts the copy with its clock standing a minute before 10:00 on 1 March 2027; its window once the start
    // has finished, or empty.
    QString startOnMarchFirst(e2e::ProgramCopy& copy, QProcess*& cv) const
    {
        cv = copy.startAtFakeTime("2027-03-01 09:59:00");
        return copy.waitForStartedWindow(cv, kTitle);
    }

    // Raised first: without a window manager another copy's window may lie over it.
    bool clickAt(const QString& window, QPoint at, int clicks = 1) const
    {
        return xdotool({QStringLiteral("windowraise"), window}).has_value()
            && xdotool(
                {QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(at.x()),
                    QString::number(at.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
                    QString::number(clicks), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")})
                   .has_value();
    }

    // The new-appointment picture is the first in the panel's header; the grid's first row lies below
    // the 64-pixel header and the grid's own header row.
    static QPoint newPicture(const QRect& panel) { return panel.topLeft() + QPoint(8 + 12, 34 + 12); }
    static QPoint firstRow(const QRect& panel) { return panel.topLeft() + QPoint(panel.width() / 2, 64 + 17 + 15); }

    // Where the program's calendar panel shows day 20 of March 2027, in the window: the panel placed as
    // Calendar.xml says, its grid's rows and columns of even size (the header row of the day names
    // first), and the cell of the 20th as a month grid of the same settings has it.
    static QPoint calendarDay20(const TCalendarConfig& config, const QRect& notebook)
    {
        const TBounds panel = getCalendarBounds(notebook, config.calendarPosition);
        const TBounds grid = calendarPanelLayout(panel.width, panel.height).grid;
        platform::MonthCalendar month;
        month.setFirstDayOfWeek(Qt::DayOfWeek(std::min<int>(config.calendarStartOfWeek, SUNDAY) + 1));
        month.setWeekNumbersShown(config.calendarShowCalendarWeek);
        month.setDate(2027, 3, 1);
        const QAbstractItemModel* days = month.grid()->findChild<QTableView*>()->model();
        // 20 stands once on every month page.
        for (int row = 1; row < days->rowCount(); ++row)
            for (int column = 0; column < days->columnCount(); ++column)
                if (days->index(row, column).data().toInt() == 20)
                    return QPoint(panel.left + grid.left + grid.width * (2 * column + 1) / (2 * days->columnCount()),
                        panel.top + grid.top + grid.height * (2 * row + 1) / (2 * days->rowCount()));
        return {};
    }

    // Types a subject over the editor's first field and confirms with Enter.
    bool typeSubject(const QString& editor, const QString& subject) const
    {
        QStringList keys{QStringLiteral("ctrl+a")};
        for (QChar c : subject)
            keys << QString(c);
        keys << QStringLiteral("Return");
        return type(editor, keys);
    }
};

using e2e::waitForFileText;

TEST_F(AppointmentsEndToEnd, ANewAppointmentFromThePanelIsSavedAndRaisesItsAlarm)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    QProcess* cv = nullptr;
    const QString window = startOnMarchFirst(copy, cv);
    ASSERT_FALSE(window.isEmpty());

    const QRect panel = showPanel(window, copy.folder());
    ASSERT_TRUE(panel.isValid());
    ASSERT_TRUE(clickAt(window, newPicture(panel)));
    const QString editor = display->waitForWindow(cv->processId(), QStringLiteral("New Date"));
    ASSERT_FALSE(editor.isEmpty()) << "no editor after a click on the new-appointment picture";

    // Subject, time 10:00, the alarm switched on, Enter.
    ASSERT_TRUE(type(editor,
        {QStringLiteral("ctrl+a"), QStringLiteral("D"), QStringLiteral("e"), QStringLiteral("n"), QStringLiteral("t"),
            QStringLiteral("i"), QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("Tab"), QStringLiteral("Tab"),
            QStringLiteral("ctrl+a"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("colon"),
            QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("Tab"), QStringLiteral("Tab"),
            QStringLiteral("Tab"), QStringLiteral("space"), QStringLiteral("Return")}));
    const QString data = copy.folder() + QStringLiteral("/ReminderData.xml");
    ASSERT_TRUE(waitForFileText(data, "Dentist"));
    QFile file(data);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString lines = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(lines.contains(QStringLiteral("2027\r\n3\r\n1\r\n10\r\n0\r\nDentist"))) << lines.toStdString();

    // The clock has stood while the test typed; now it runs to the appointment's minute.
    ASSERT_TRUE(copy.setFakeTime("@2027-03-01 09:59:50"));
    const QString popup = display->waitForWindow(cv->processId(), QStringLiteral("Reminder"));
    EXPECT_FALSE(popup.isEmpty()) << "no alarm popup for the new appointment";
    EXPECT_EQ(copy.close(cv, window), 0);
}

TEST_F(AppointmentsEndToEnd, ADoubleClickAndEnterChangeAnAppointmentAndDelAsksBeforeItDeletes)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    const QString record = copy.runtimeDir() + QStringLiteral("/boxes.txt");
    const e2e::ScopedEnvironment recordBoxes("CV_MESSAGE_RECORD", record);
    const e2e::ScopedEnvironment answers("CV_MESSAGE_ANSWERS", QStringLiteral("Yes"));
    QProcess* cv = nullptr;
    const QString window = startAndWait(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    const QRect panel = showPanel(window, copy.folder());
    ASSERT_TRUE(panel.isValid());
    const QString data = copy.folder() + QStringLiteral("/ReminderData.xml");

    ASSERT_TRUE(clickAt(window, firstRow(panel), 2));
    QString editor = display->waitForWindow(cv->processId(), QStringLiteral("Change Date"));
    ASSERT_FALSE(editor.isEmpty()) << "no editor after a double click on the first row";
    ASSERT_TRUE(typeSubject(editor, QStringLiteral("Alpha")));
    ASSERT_TRUE(waitForFileText(data, "Alpha"));
    ASSERT_TRUE(display->waitForMapped(editor, false));

    // The changed row stays selected with the keyboard in the grid: Enter changes it again.
    ASSERT_TRUE(type(window, {QStringLiteral("Return")}));
    editor = display->waitForWindow(cv->processId(), QStringLiteral("Change Date"));
    ASSERT_FALSE(editor.isEmpty()) << "no editor after Enter in the grid";
    ASSERT_TRUE(typeSubject(editor, QStringLiteral("Beta")));
    ASSERT_TRUE(waitForFileText(data, "Beta"));
    EXPECT_FALSE(e2e::bytesOf(data).contains("Alpha"));
    ASSERT_TRUE(display->waitForMapped(editor, false));

    ASSERT_TRUE(type(window, {QStringLiteral("Delete")}));
    EXPECT_TRUE(waitForFileText(data, "Beta", e2e::kStartLimitMs, false));
    EXPECT_TRUE(QString::fromUtf8(e2e::bytesOf(record)).contains(u"Yes\tDo you really want to delete this date: Beta?"))
        << e2e::bytesOf(record).toStdString();
    EXPECT_EQ(copy.close(cv, window), 0);
}

TEST_F(AppointmentsEndToEnd, ADoubleClickOnACalendarDayOpensTheEditorOnThatDay)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    QProcess* cv = nullptr;
    const QString window = startOnMarchFirst(copy, cv);
    ASSERT_FALSE(window.isEmpty());

    // With the appointment panel shown, the calendar's double click starts a new appointment.
    ASSERT_TRUE(showPanel(window, copy.folder()).isValid());
    const TCalendarConfig calendar = loadCalendarConfig(copy.folder() + QStringLiteral("/Calendar.xml"));
    ASSERT_EQ(calendar.calendarInternalLoadSaveState, RESULT_LOADSAVEOKAY);
    // Shown again, the calendar lies over the appointment panel.
    const QStringList f7 = calendar.calendarVisible ? QStringList{"F7", "F7"} : QStringList{"F7"};
    ASSERT_TRUE(type(window, f7));
    const std::optional<e2e::WindowLayout> placed = layoutOf(window, copy.folder() + u'/');
    ASSERT_TRUE(placed);
    const QPoint day = calendarDay20(calendar, elementRect(placed->layout, u"ntbNotebook"));
    ASSERT_FALSE(day.isNull());
    ASSERT_TRUE(clickAt(window, day, 2));
    const QString editor = display->waitForWindow(cv->processId(), QStringLiteral("New Date"));
    ASSERT_FALSE(editor.isEmpty()) << "no editor after a double click on the 20th";

    ASSERT_TRUE(typeSubject(editor, QStringLiteral("Calday")));
    const QString data = copy.folder() + QStringLiteral("/ReminderData.xml");
    ASSERT_TRUE(waitForFileText(data, "Calday"));
    const QString lines = QString::fromLatin1(e2e::bytesOf(data));
    EXPECT_TRUE(lines.contains(QRegularExpression(QStringLiteral("2027\r\n3\r\n20\r\n\\d+\r\n\\d+\r\nCalday"))))
        << lines.toStdString();
    EXPECT_EQ(copy.close(cv, window), 0);
}

// The first start's panel, with the Location column switched on through the panel's menu, at the first start's
// font and at DejaVu Sans: every date and time as the grid draws it fits its column, the priority bar too,
// and the subject keeps 15 average characters.
TEST_F(AppointmentsEndToEnd, TheFirstStartPanelWithTheLocationShownKeepsDatesWholeAndTheSubjectReadable)
{
    for (const QString& family : {QString(), QStringLiteral("DejaVu Sans")}) {
        SCOPED_TRACE(family.isEmpty() ? "the first start's font" : family.toStdString());
        e2e::ProgramCopy copy(*display);
        ASSERT_TRUE(copy.valid());
        QProcess* cv = nullptr;
        const QString window = startWithSettings(copy, cv, [&](TUser& user) {
            if (!family.isEmpty())
                user.userFontMain = family;
        });
        ASSERT_FALSE(window.isEmpty());
        const QString folder = copy.folder() + u'/';
        const QRect panel = showPanel(window, copy.folder());
        ASSERT_TRUE(panel.isValid());
        ASSERT_TRUE(xdotool(
            {QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(firstRow(panel).x()),
                QString::number(firstRow(panel).y()), QStringLiteral("click"), QStringLiteral("3")}));
        const QString menu = display->waitForPopup(cv->processId(), window);
        ASSERT_FALSE(menu.isEmpty()) << "no menu after a right click on the grid";
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("l")}));
        ASSERT_TRUE(display->waitForMapped(menu, false));
        const std::optional<e2e::WindowLayout> placed = layoutOf(window, folder);
        ASSERT_TRUE(placed);
        ASSERT_EQ(copy.close(cv, window), 0);

        const TReminderConfig stored = loadReminderConfigFile(folder + QStringLiteral("ReminderConfig.xml"));
        ASSERT_EQ(stored.reminderConfigInternalLoadSaveState, RESULT_LOADSAVEOKAY);
        for (const TReminderConfigColumn& column : stored.reminderConfigColumns)
            ASSERT_TRUE(column.reminderConfigColumnVisible);
        const auto width
            = [&](int col) { return stored.reminderConfigColumns[size_t(col - 1)].reminderConfigColumnWidth; };
        // The grid's font: the main font's family at the panel's size.
        const TUser user = loadUser(folder + "User.xml", folder);
        QFont font(user.userFontMain);
        font.setPointSize(elementFontSize(placed->layout, u"Reminder", stored.reminderConfigFontSizeMainReminder));
        QFont bold = font;
        bold.setBold(true);
        const int gridLine = 1;
        const QFontMetrics plain(font);
        EXPECT_GE(width(2), plain.horizontalAdvance(QStringLiteral("00:00")) + gridLine);
        EXPECT_GE(width(5), 69 + gridLine) << "the priority bar is cut";
        for (const TReminderEntry& entry : exampleReminderData(QDate::currentDate())) {
            const auto texts = reminderRowTexts(entry, QDate::currentDate());
            const QFontMetrics drawn(entry.reminderPriority == u"High" ? bold : font);
            // The date stands 5 pixels in from the cell's left edge, the other texts 3.
            EXPECT_GE(width(1), drawn.horizontalAdvance(texts[1]) + 8) << "the date is cut: " << texts[1].toStdString();
            EXPECT_GE(width(2), drawn.horizontalAdvance(texts[2]) + gridLine) << texts[2].toStdString();
            const int subject = std::min(15 * plain.averageCharWidth(), drawn.horizontalAdvance(texts[3]));
            EXPECT_GE(width(3), subject + 6) << "the subject has less than 15 characters";
        }
    }
}

TEST_F(AppointmentsEndToEnd, TwoCopiesOnOneDataFolderKeepWhatEachAddedWhileTheOthersEditorWasOpen)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    // Both copies in a morning, so that the proposed 12:00 of a new appointment today lies ahead and one
    // Enter confirms it.
    const e2e::ScopedEnvironment preload("LD_PRELOAD", e2e::fakeTimeLibrary());
    const e2e::ScopedEnvironment clock("FAKETIME", QStringLiteral("@2027-03-01 09:00:00"));
    QProcess* first = nullptr;
    const QString firstWindow = startAndWait(copy, first);
    ASSERT_FALSE(firstWindow.isEmpty());
    // The second copy runs in a session of its own, as another user on the same data folder would.
    const QString session = copy.runtimeDir() + QStringLiteral("/other-session");
    ASSERT_TRUE(QDir().mkpath(session));
    QFile::setPermissions(session, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess* second = copy.start({}, session);
    const QString secondWindow = copy.waitForMainWindow(second, kTitle);
    ASSERT_FALSE(secondWindow.isEmpty());
    ASSERT_TRUE(display->waitForMapped(secondWindow, true));
    ASSERT_TRUE(copy.waitForStarted());

    const QRect firstPanel = showPanel(firstWindow, copy.folder());
    ASSERT_TRUE(firstPanel.isValid());
    ASSERT_TRUE(clickAt(firstWindow, newPicture(firstPanel)));
    const QString firstEditor = display->waitForWindow(first->processId(), QStringLiteral("New Date"));
    ASSERT_FALSE(firstEditor.isEmpty());
    const QRect secondPanel = showPanel(secondWindow, copy.folder());
    ASSERT_TRUE(secondPanel.isValid());
    ASSERT_TRUE(clickAt(secondWindow, newPicture(secondPanel)));
    const QString secondEditor = display->waitForWindow(second->processId(), QStringLiteral("New Date"));
    ASSERT_FALSE(secondEditor.isEmpty());

    const QString data = copy.folder() + QStringLiteral("/ReminderData.xml");
    ASSERT_TRUE(typeSubject(secondEditor, QStringLiteral("Bravo")));
    ASSERT_TRUE(waitForFileText(data, "Bravo"));
    ASSERT_TRUE(typeSubject(firstEditor, QStringLiteral("Alfa")));
    ASSERT_TRUE(waitForFileText(data, "Alfa"));
    EXPECT_TRUE(e2e::bytesOf(data).contains("Bravo")) << e2e::bytesOf(data).toStdString();
    EXPECT_EQ(copy.close(second, secondWindow), 0);
    EXPECT_EQ(copy.close(first, firstWindow), 0);
}

// Without the appointment panel the calendar's double click inserts the day's date into the note instead.
TEST_F(AppointmentsEndToEnd, ADoubleClickOnACalendarDayWithoutThePanelInsertsItsDate)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    QProcess* cv = nullptr;
    const QString window = startOnMarchFirst(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    const TCalendarConfig calendar = loadCalendarConfig(copy.folder() + QStringLiteral("/Calendar.xml"));
    ASSERT_EQ(calendar.calendarInternalLoadSaveState, RESULT_LOADSAVEOKAY);
    if (!calendar.calendarVisible) {
        ASSERT_TRUE(type(window, {QStringLiteral("F7")}));
    }
    const std::optional<e2e::WindowLayout> placed = layoutOf(window, copy.folder() + u'/');
    ASSERT_TRUE(placed);
    const QPoint day = calendarDay20(calendar, elementRect(placed->layout, u"ntbNotebook"));
    ASSERT_FALSE(day.isNull());
    ASSERT_TRUE(clickAt(window, day, 2));
    ASSERT_EQ(copy.close(cv, window), 0);

    const QByteArray date = TTextTools::insertionDateText(QDate(2027, 3, 20)).toLatin1();
    QStringList holding;
    for (const QString& name : QDir(copy.folder()).entryList({QStringLiteral("*.cvw")}, QDir::Files))
        if (e2e::bytesOf(copy.folder() + u'/' + name).contains(date))
            holding << name;
    EXPECT_EQ(holding.size(), 1) << date.toStdString() << " in: " << holding.join(u' ').toStdString();
    EXPECT_FALSE(e2e::bytesOf(copy.folder() + QStringLiteral("/ReminderData.xml")).contains("2027\r\n3\r\n20\r\n"));
}

} // namespace
