#include "ProgramCopy.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QString kTitle = QStringLiteral("Corvellum 1.9.6 (64bit)");

// Minimizing needs a window manager, which must not run on the server that other tests share.
std::unique_ptr<e2e::XDisplay> managedDisplay()
{
    QString whyNot;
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
    EXPECT_TRUE(QFile::exists(copy.runtimeDir() + QStringLiteral("/CorvellumMutex")));
    EXPECT_EQ(copy.close(cv, window), 0);
}

TEST_F(ProgramStartTest, DoesNotStartWithoutItsLibrary)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    ASSERT_TRUE(QFile::remove(copy.folder() + QStringLiteral("/System/libcv.so")));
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
    ASSERT_TRUE(managed->waitForMapped(window, false)) << "the window manager did not minimize the window";

    QProcess* second = copy.start();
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
    QProcess* first = copy.start({QStringLiteral("-m")});
    const QString window = copy.waitForMainWindow(first, kTitle);
    ASSERT_FALSE(window.isEmpty());
    EXPECT_FALSE(managed->isMapped(window));

    EXPECT_EQ(copy.runToEnd({QStringLiteral("-M")}), 0);
    EXPECT_TRUE(managed->waitForMapped(window, true));
    EXPECT_EQ(copy.close(first, window), 0);
}

} // namespace
