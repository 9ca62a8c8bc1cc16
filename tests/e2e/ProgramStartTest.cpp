/*
 * Starts the built program from private copies and checks how a start turns out: the main window
 * shows and closes with exit code 0, a missing System/libcv.so makes the run fail, a second start
 * restores the minimized first copy's window and ends, and "-M" from a second run maps a window
 * started with "-m". The last test checks that no start, at the real or a faked clock, runs a
 * dbus-launch found on PATH. Each test builds its own ProgramCopy, so no two tests share a runtime
 * folder.
 */
#include "ProgramCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kTitle = QStringLiteral("Corvellum 1.9.6 (64bit)");

// Minimizing needs a window manager, which must not run on the server that other tests share.
std::unique_ptr<e2e::XDisplay> managedDisplay()
{
    QString whyNot;
    // Null when no server could be made, with the reason in whyNot; ADD_FAILURE does not leave the
    // test, so the caller's ASSERT_TRUE stops it.
    std::unique_ptr<e2e::XDisplay> managed = e2e::XDisplay::privateWithWindowManager(&whyNot);
    if (!managed)
        ADD_FAILURE() << whyNot.toStdString();
    return managed;
}

using ProgramStartTest = e2e::PrivateDisplayTest;

TEST_F(ProgramStartTest, StartsFromACopyShowsItsWindowAndCloses)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    QProcess* cv = copy.start();
    const QString window = copy.waitForMainWindow(cv, kTitle);
    ASSERT_FALSE(window.isEmpty()) << "no window titled " << kTitle.toStdString();
    EXPECT_TRUE(display->waitForMapped(window, true));
    const QString shot = copy.runtimeDir() + QStringLiteral("/start.png");
    EXPECT_TRUE(display->screenshot(window, shot));
    EXPECT_GT(QFileInfo(shot).size(), 0);
    // The file lies in the runtime folder that ProgramCopy set as XDG_RUNTIME_DIR, so the program
    // used that folder and not the user's.
    EXPECT_TRUE(QFile::exists(copy.runtimeDir() + QStringLiteral("/CorvellumMutex")));
    EXPECT_EQ(copy.close(cv, window), 0);
}

TEST_F(ProgramStartTest, DoesNotStartWithoutItsLibrary)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    ASSERT_TRUE(QFile::remove(copy.folder() + QStringLiteral("/System/libcv.so")));
    // runToEnd gives -1 when the run crashed or had to be killed, and EXPECT_NE accepts that as a
    // failed start too.
    const int code = copy.runToEnd({});
    EXPECT_NE(code, 0);
}

TEST_F(ProgramStartTest, SecondStartHandsOverToTheMinimizedFirstAndEnds)
{
    std::unique_ptr<e2e::XDisplay> managed = managedDisplay();
    ASSERT_TRUE(managed);
    e2e::ProgramCopy copy(*managed);
    ASSERT_TRUE(copy.valid());
    QProcess* first = copy.start();
    const QString window = copy.waitForMainWindow(first, kTitle);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(managed->waitForMapped(window, true));
    ASSERT_TRUE(managed->minimize(window));
    // The window must be unmapped before the second start, so that mapping it again later can only
    // come from the handover.
    ASSERT_TRUE(managed->waitForMapped(window, false)) << "the window manager did not minimize the window";

    QProcess* second = copy.start();
    // The second start must end by itself within the limit instead of opening a window of its own.
    ASSERT_TRUE(second->waitForFinished(e2e::kStartLimitMs));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(managed->waitForMapped(window, true)) << "the first copy's window was not restored";
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(copy.close(first, window), 0);
}

TEST_F(ProgramStartTest, StartWithMinimizeParameterStaysIconicUntilAskedFor)
{
    std::unique_ptr<e2e::XDisplay> managed = managedDisplay();
    ASSERT_TRUE(managed);
    e2e::ProgramCopy copy(*managed);
    ASSERT_TRUE(copy.valid());
    // "-m" starts minimized: the window is found, but it stays unmapped.
    QProcess* first = copy.start({QStringLiteral("-m")});
    const QString window = copy.waitForMainWindow(first, kTitle);
    ASSERT_FALSE(window.isEmpty());
    EXPECT_FALSE(managed->isMapped(window));

    // The "-M" run must end with 0 and map the first copy's window.
    EXPECT_EQ(copy.runToEnd({QStringLiteral("-M")}), 0);
    EXPECT_TRUE(managed->waitForMapped(window, true));
    EXPECT_EQ(copy.close(first, window), 0);
}

// A desktop login has a session bus. Without its address libdbus forks a dbus-launch from Qt's bus thread
// while the window is built, and under the sanitizer that child can hang before its exec (on an allocator
// lock that another thread held at the fork), and the start with it. No start of a test launches one, at a
// faked clock neither.
TEST_F(ProgramStartTest, NoStartLaunchesASessionBus)
{
    QTemporaryDir standIns;
    ASSERT_TRUE(standIns.isValid());
    const QString launched = standIns.filePath(QStringLiteral("launched"));
    QFile launcher(standIns.filePath(QStringLiteral("dbus-launch")));
    ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
    launcher.write("#!/bin/sh\necho \"$*\" >> '" + launched.toUtf8() + "'\nexit 1\n");
    launcher.close();
    ASSERT_TRUE(launcher.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const e2e::ScopedEnvironment path("PATH", standIns.path() + u':' + qEnvironmentVariable("PATH"));

    for (const bool fakeClock : {false, true}) {
        SCOPED_TRACE(fakeClock ? "at a faked clock" : "at the clock");
        // A missing libfaketime counts as a failure here, not as a skip, and the loop goes on.
        if (fakeClock && e2e::fakeTimeLibrary().isEmpty()) {
            ADD_FAILURE() << "libfaketime is missing (Debian package faketime)";
            continue;
        }
        e2e::ProgramCopy copy(*display);
        ASSERT_TRUE(copy.valid());
        // With "@" the clock runs on from that time, but only once waitForStartedWindow has seen
        // the start's mark.
        QProcess* cv = fakeClock ? copy.startAtFakeTime("@2027-03-01 10:00:00") : copy.start();
        const QString window = copy.waitForStartedWindow(cv, kTitle);
        ASSERT_FALSE(window.isEmpty()) << copy.whatRuns(cv).toStdString();
        EXPECT_EQ(copy.close(cv, window), 0);
    }
    // The message shows the arguments of each launch that was recorded.
    EXPECT_FALSE(QFileInfo::exists(launched)) << e2e::bytesOf(launched).constData();
}

} // namespace
