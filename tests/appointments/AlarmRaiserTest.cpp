/*
 * Tests how an alarm request is raised and how the reminder watch timer reports its ticks. The
 * fixture swaps in a recording shell launcher and a popup callback that notes each alarm kind, and
 * writes a plugin list into a temporary data folder before each raise. The alarm tests check which
 * of the two outlets a request reaches: the timer program or the popup. The watch-timer test fixes
 * the clock and steps the timer by hand through its ticks.
 */
#include "common/AppointmentTestSupport.h"
#include "platform/Clock.h"
#include "platform/ShellLauncher.h"
#include "program/appointments/ReminderAlarmRaiser.h"
#include "program/appointments/ReminderWatchTimer.h"
#include "shared/LoadSavePlugins.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Registers itself as the platform shell launcher while it lives, so every program start in a test
// lands in `started` instead of a real process.
struct TRecordingLauncher : platform::ShellLauncher {
    bool succeeds = true;
    std::vector<std::pair<QString, QStringList>> started;
    TRecordingLauncher() { platform::setShellLauncher(this); }
    ~TRecordingLauncher() override { platform::setShellLauncher(nullptr); }
    bool openUrl(const QUrl&) override { return false; }
    // Records the program and its argument list; `succeeds` decides what the caller sees as the
    // start's outcome.
    bool startProgram(const QString& program, const QStringList& arguments, const QString&) override
    {
        started.emplace_back(program, arguments);
        return succeeds;
    }
    bool showInFileManager(const QUrl&, bool) override { return false; }
};

struct AlarmRaiser : testing::Test {
    QTemporaryDir dir;
    TRecordingLauncher launcher;
    std::vector<QString> popups;
    TShowAlarmPopup showPopup = [this](const TAlarmRequest& r) { popups.push_back(r.alarmKind); };

    QString dataPath() const { return dir.path() + QLatin1Char('/'); }
    void setTimerPlugin(const QString& path)
    {
        TPluginList plugins;
        clearPluginList(plugins);
        // Slot 2 of an otherwise cleared list is the path that `raiseAlarmRequest` starts, as the
        // first test's expectation shows.
        plugins.pluginList[2].pluginPath = path;
        ASSERT_EQ(savePluginList(plugins, dataPath() + QStringLiteral("Plugins.xml"), true), 0);
    }
    static TAlarmRequest zolta()
    {
        TAlarmRequest r;
        r.alarmKind = QStringLiteral("ALARM");
        // Shell characters in the subject make any splitting or shell reading of the arguments
        // visible in the recorded list.
        r.subject = QStringLiteral("Tea; rm -rf ~");
        r.zoltaArguments = {QStringLiteral("-t0"), QStringLiteral("-sNow:_Tea; rm -rf ~")};
        return r;
    }
};

TEST_F(AlarmRaiser, TheTimerProgramGetsTheSubjectAsOneArgument)
{
    setTimerPlugin(QStringLiteral("/opt/zolta/ZoltaTimer"));
    raiseAlarmRequest(zolta(), dataPath(), showPopup);
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].first, QStringLiteral("/opt/zolta/ZoltaTimer"));
    EXPECT_EQ(launcher.started[0].second, zolta().zoltaArguments);
    EXPECT_TRUE(popups.empty());
}

TEST_F(AlarmRaiser, AnAlarmWhoseTimerProgramCannotStartIsShownAsThePopup)
{
    setTimerPlugin(QStringLiteral("/opt/zolta/ZoltaTimer"));
    launcher.succeeds = false;
    raiseAlarmRequest(zolta(), dataPath(), showPopup);
    EXPECT_EQ(popups, std::vector<QString>{QStringLiteral("ALARM")});

    // With an empty timer path no program is started at all, and the alarm goes to the popup
    // instead.
    setTimerPlugin(QString());
    popups.clear();
    launcher.started.clear();
    raiseAlarmRequest(zolta(), dataPath(), showPopup);
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_EQ(popups.size(), 1u);

    TAlarmRequest popup = zolta();
    popup.zoltaArguments.clear();
    // The popup here throws, so the test fails if a request without timer arguments and without a
    // timer path reaches the popup.
    raiseAlarmRequest(popup, dataPath(), [](const TAlarmRequest&) { throw std::runtime_error("no popup"); });
}

TEST(ReminderWatchTimer, TicksHandTheirFindingsToTheMainWindow)
{
    // Fixed at 16:00, so the 14:30 reminder below is already past when the timer first looks.
    platform::setClock([] { return at(2024, 5, 14, 16, 0); });
    TListSetup s;
    TReminderWatcher watcher;
    bool searching = true;
    TReminderWatchTimer timer(s.list, watcher, [&] { return searching; });
    TReminderEntry e;
    e.reminderYear = 2024, e.reminderMonth = 5, e.reminderDay = 14, e.reminderHour = 14, e.reminderMinute = 30;
    e.reminderAlarmType = POPUP;
    s.list.addReminder(e);

    EXPECT_FALSE(timer.tmrReminder->isActive());
    timer.findNextDueDate();
    EXPECT_TRUE(timer.tmrReminder->isActive());
    EXPECT_EQ(timer.tmrReminder->interval(), 5000);

    std::vector<TReminderTickResult> ticks;
    QObject::connect(&timer, &TReminderWatchTimer::ticked, [&](const TReminderTickResult& r) { ticks.push_back(r); });
    timer.tmrReminderTimer();
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_TRUE(ticks[0].alarms.empty());
    EXPECT_TRUE(timer.tmrReminder->isActive());

    // Once the search callback reports false, the past reminder comes out as a MISSED alarm; the
    // next tick finds nothing left and stops the timer.
    searching = false;
    timer.tmrReminderTimer();
    ASSERT_EQ(ticks.size(), 2u);
    ASSERT_EQ(ticks[1].alarms.size(), 1u);
    EXPECT_EQ(ticks[1].alarms[0].alarmKind, QStringLiteral("MISSED"));
    timer.tmrReminderTimer();
    EXPECT_FALSE(timer.tmrReminder->isActive());
    // Resets the clock so later tests read the real time again.
    platform::setClock({});
}

} // namespace
