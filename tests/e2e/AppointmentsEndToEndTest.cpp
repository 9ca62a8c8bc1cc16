// Appointments through the running program: F8 shows the appointment panel, its new-appointment picture
// opens the editor, and the appointment typed there is saved and raises its alarm at its minute (the
// program's clock set from outside by libfaketime).
#include "TypingSession.h"
#include "shared/ZoomHelper.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString kTitle = e2e::kMainWindowTitle;

struct AppointmentsEndToEnd : e2e::TypingSession {
    QSize windowSize(const QString& window) const
    {
        const std::optional<QString> geometry = xdotool({QStringLiteral("getwindowgeometry"), window});
        const QRegularExpressionMatch m
            = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(geometry.value_or(QString()));
        return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
    }
};

bool waitForFileText(const QString& path, const QByteArray& text, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            return true;
        QThread::msleep(100);
    }
    return false;
}

TEST_F(AppointmentsEndToEnd, ANewAppointmentFromThePanelIsSavedAndRaisesItsAlarm)
{
    const QString library = e2e::fakeTimeLibrary();
    ASSERT_FALSE(library.isEmpty()) << "libfaketime is missing (Debian package faketime)";
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    qputenv("LD_PRELOAD", library.toLocal8Bit());
    qputenv("FAKETIME", "@2027-03-01 09:59:00");
    QProcess* cv = copy.start();
    qunsetenv("LD_PRELOAD");
    qunsetenv("FAKETIME");
    const QString window = copy.waitForMainWindow(cv, kTitle);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(display->waitForMapped(window, true));
    ASSERT_TRUE(copy.waitForStarted());

    ASSERT_TRUE(type(window, {QStringLiteral("F8")}));
    // The panel stands at its first-start place; its new-appointment picture is the first in its header.
    const QSize size = windowSize(window);
    ASSERT_TRUE(size.isValid());
    updateMainWindowLayout(size.height(), size.width(), size.height(), 1024);
    const QRect panel = elementRect(u"pnlReminderInit");
    const QPoint newPicture = panel.topLeft() + QPoint(8 + 12, 34 + 12);
    QThread::msleep(300);
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
        QString::number(newPicture.x()), QString::number(newPicture.y()), QStringLiteral("click"), QStringLiteral("1")}));
    const QString editor = display->waitForWindow(cv->processId(), QStringLiteral("New Date"), 15000);
    ASSERT_FALSE(editor.isEmpty()) << "no editor after a click at " << newPicture.x() << "," << newPicture.y();

    // Subject, time 10:00, the alarm switched on, Enter.
    ASSERT_TRUE(type(editor, {QStringLiteral("ctrl+a"), QStringLiteral("D"), QStringLiteral("e"), QStringLiteral("n"),
        QStringLiteral("t"), QStringLiteral("i"), QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("Tab"),
        QStringLiteral("Tab"), QStringLiteral("ctrl+a"), QStringLiteral("1"), QStringLiteral("0"),
        QStringLiteral("colon"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("Tab"), QStringLiteral("Tab"),
        QStringLiteral("Tab"), QStringLiteral("space"), QStringLiteral("Return")}));
    const QString data = copy.folder() + QStringLiteral("/ReminderData.xml");
    ASSERT_TRUE(waitForFileText(data, "Dentist", 10000));
    QFile file(data);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString lines = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(lines.contains(QStringLiteral("2027\r\n3\r\n1\r\n10\r\n0\r\nDentist"))) << lines.toStdString();

    const QString popup = display->waitForWindow(cv->processId(), QStringLiteral("Reminder"), 90000);
    EXPECT_FALSE(popup.isEmpty()) << "no alarm popup for the new appointment";
    EXPECT_EQ(copy.close(cv, window), 0);
}

} // namespace
