// Alarms of the running program, with its clock set from outside by libfaketime.
#include "ProgramCopy.h"

#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>
#include <utility>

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

    // A copy whose ReminderData.xml holds the one appointment.
    static bool writeAppointment(const e2e::ProgramCopy& copy, int hour, int minute)
    {
        QFile data(copy.folder() + QStringLiteral("/ReminderData.xml"));
        return data.open(QIODevice::WriteOnly) && data.write(oneAppointment(hour, minute, "Dentist")) > 0;
    }

    // The first start of a copy whose appointment passed before it: the Missed popup, raised while the welcome
    // box shows, and the main window once the start has finished; empty when the popup did not come.
    std::pair<QString, QString> startWithMissedPopup(e2e::ProgramCopy& copy, QProcess*& cv) const
    {
        cv = startAtFakeTime(copy);
        if (!cv)
            return {};
        const QString popup = copy.waitForWindowOverWelcomeBox(cv, QStringLiteral("Missed"));
        if (popup.isEmpty()) {
            ADD_FAILURE() << "no popup titled Missed; " << copy.whatRuns(cv).toStdString();
            return {};
        }
        return {popup, copy.waitForStartedWindow(cv, kTitle)};
    }
};

TEST_F(AlarmEndToEndTest, AnAppointmentDueWhileTheProgramRunsRaisesTheReminder)
{
    // Due at 10:00, ten seconds after the start has finished: not before.
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    ASSERT_TRUE(writeAppointment(copy, 10, 0));
    QProcess* cv = startAtFakeTime(copy);
    const QString window = copy.waitForStartedWindow(cv, kTitle);
    ASSERT_FALSE(window.isEmpty()) << "no window titled " << kTitle.toStdString();
    QElapsedTimer elapsed;
    elapsed.start();
    const QString popup = display->waitForWindow(cv->processId(), QStringLiteral("Reminder"));
    const qint64 ms = elapsed.elapsed();
    ASSERT_FALSE(popup.isEmpty()) << "no popup titled Reminder; " << copy.whatRuns(cv).toStdString();
    EXPECT_GE(ms, 8000);
    EXPECT_TRUE(display->waitForMapped(popup, true));
    EXPECT_EQ(copy.close(cv, window), 0);
}

TEST_F(AlarmEndToEndTest, AnAppointmentThatPassedBeforeTheStartRaisesMissed)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    ASSERT_TRUE(writeAppointment(copy, 9, 0));
    QProcess* cv = nullptr;
    const auto [popup, window] = startWithMissedPopup(copy, cv);
    ASSERT_FALSE(popup.isEmpty());
    ASSERT_FALSE(window.isEmpty()) << "no window titled " << kTitle.toStdString();
    EXPECT_TRUE(display->isMapped(popup)) << "the popup closed with the welcome box";
    EXPECT_EQ(copy.close(cv, window), 0);
}

TEST_F(AlarmEndToEndTest, ARaisedAlarmIsInTheFileAndDoesNotComeBackAfterARestart)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    const QString data = copy.folder() + QStringLiteral("/ReminderData.xml");
    ASSERT_TRUE(writeAppointment(copy, 9, 0));
    QProcess* cv = nullptr;
    auto [popup, window] = startWithMissedPopup(copy, cv);
    ASSERT_FALSE(popup.isEmpty());
    ASSERT_FALSE(window.isEmpty());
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
