// Alarms of the running program, with its clock set from outside by libfaketime.
#include "ProgramCopy.h"

#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kTitle = QStringLiteral("Corvellum 1.9.6 (64bit)");
const char* const kFakeStart = "@2027-03-01 09:59:50";

// ReminderData.xml with one appointment on 1 March 2027 at hour:minute, alarm by popup at its moment.
QByteArray oneAppointment(int hour, int minute, const char* subject)
{
    QStringList lines{QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"),
        QStringLiteral("<CorvellumReminderData>"), QStringLiteral("<ReminderDataRows>"), QStringLiteral("1"),
        QStringLiteral("</ReminderDataRows>"), QStringLiteral("<ReminderDataSets>"),
        QStringLiteral("<DataSet id= \"1\">")};
    lines << QStringLiteral("2027") << QStringLiteral("3") << QStringLiteral("1") << QString::number(hour)
          << QString::number(minute) << QString::fromLatin1(subject) << QStringLiteral("Room 4")
          << QStringLiteral("NORMAL") << QStringLiteral("POPUP") << QStringLiteral("0") << QStringLiteral("0")
          << QStringLiteral("0") << QStringLiteral("ATDATE") << QStringLiteral("Category") << QStringLiteral("Page")
          << QStringLiteral("Field") << QStringLiteral("NONE") << QString() << QStringLiteral("0")
          << QStringLiteral("Free1") << QStringLiteral("Free2") << QStringLiteral("</DataSet>")
          << QStringLiteral("</ReminderDataSets>") << QStringLiteral("</CorvellumReminderData>");
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

// A server of its own: the welcome box of a first start is closed with a key.
struct AlarmEndToEndTest : e2e::PrivateDisplayTest {
    void SetUp() override
    {
        PrivateDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_FALSE(e2e::fakeTimeLibrary().isEmpty()) << "libfaketime is missing (Debian package faketime)";
    }

    // Starts the copy with its clock at kFakeStart, running on from there once the start has finished.
    static QProcess* startAtFakeTime(e2e::ProgramCopy& copy) { return copy.startAtFakeTime(kFakeStart); }

    // Runs the program with one appointment and waits for a popup with the title; minimumMs: the least time
    // from the end of the start to the popup.
    void expectPopup(int hour, int minute, const QString& popupTitle, int minimumMs)
    {
        e2e::ProgramCopy copy(*display);
        ASSERT_TRUE(copy.valid());
        QFile data(copy.folder() + QStringLiteral("/ReminderData.xml"));
        ASSERT_TRUE(data.open(QIODevice::WriteOnly));
        data.write(oneAppointment(hour, minute, "Dentist"));
        data.close();

        QProcess* cv = startAtFakeTime(copy);
        const QString window = copy.waitForStartedWindow(cv, kTitle);
        ASSERT_FALSE(window.isEmpty()) << "no window titled " << kTitle.toStdString();
        QElapsedTimer elapsed;
        elapsed.start();
        const QString popup = display->waitForWindow(cv->processId(), popupTitle);
        const qint64 ms = elapsed.elapsed();
        ASSERT_FALSE(popup.isEmpty()) << "no popup titled " << popupTitle.toStdString();
        EXPECT_GE(ms, minimumMs);
        EXPECT_TRUE(display->waitForMapped(popup, true));
        EXPECT_EQ(copy.close(cv, window), 0);
    }
};

TEST_F(AlarmEndToEndTest, AnAppointmentDueWhileTheProgramRunsRaisesTheReminder)
{
    // Due at 10:00, ten seconds after the start has finished: not before.
    expectPopup(10, 0, QStringLiteral("Reminder"), 8000);
}

TEST_F(AlarmEndToEndTest, AnAppointmentThatPassedBeforeTheStartRaisesMissed)
{
    expectPopup(9, 0, QStringLiteral("Missed"), 0);
}

TEST_F(AlarmEndToEndTest, ARaisedAlarmIsInTheFileAndDoesNotComeBackAfterARestart)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    const QString data = copy.folder() + QStringLiteral("/ReminderData.xml");
    {
        QFile file(data);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(oneAppointment(9, 0, "Dentist"));
    }
    QProcess* cv = startAtFakeTime(copy);
    QString window = copy.waitForStartedWindow(cv, kTitle);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_FALSE(display->waitForWindow(cv->processId(), QStringLiteral("Missed")).isEmpty());
    EXPECT_TRUE(e2e::waitForFileText(data, "ALARMED"));
    ASSERT_EQ(copy.close(cv, window), 0);

    // Two ticks of the watcher after the next start: nothing is raised again.
    cv = startAtFakeTime(copy);
    window = copy.waitForMainWindow(cv, kTitle);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(copy.waitForStarted());
    EXPECT_TRUE(display->waitForWindow(cv->processId(), QStringLiteral("Missed"), 12000).isEmpty());
    EXPECT_EQ(copy.close(cv, window), 0);
}

} // namespace
