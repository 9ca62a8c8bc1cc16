/*
 * Checks the single-instance start: a lock file in a runtime folder decides whether a start runs
 * holding the lock. When the lock is already held, the start asks a running copy over a socket in
 * the same folder to show its window. The start hands over if that copy answers, and otherwise
 * runs without the lock. A window answers only while its title is SINGLE_INSTANCE_TITLE.
 * askWhileServing puts the asking on a worker thread while this thread keeps serving the listener,
 * standing in for two processes.
 */
#include "mainwindow/CVMainSRC.h"
#include "common/QtPrinters.h"
#include "shell/InstanceWindow.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QFile>
#include <QDir>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using platform::StartDecision;

namespace {

// The new start asks from another thread, as another process would, while this thread serves.
bool askWhileServing(const QString& dir, const QString& title)
{
    // The ask runs on its own thread so that this thread stays free to run the listener's event
    // handling.
    auto answer = std::async(std::launch::async, [=] { return platform::askRunningCopyToActivate(dir, title, 3000); });
    // Pumping events every 5 ms lets a listener on this thread accept and answer the request.
    // Blocking on get() here would leave the listener unserved.
    while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return answer.get();
}

struct SingleInstanceTest : ::testing::Test {
    // A fresh temporary folder per test keeps lock and socket files from one test out of the next.
    QTemporaryDir runtime;
    QString dir() const { return runtime.path(); }
    // The lambda is the ask the check makes when it finds the lock held; it looks for a running
    // copy under SINGLE_INSTANCE_TITLE.
    platform::StartCheck check()
    {
        return platform::checkSingleInstance(dir(), u"CorvellumMutex"_s, SINGLE_INSTANCE_TITLE,
            [this] { return askWhileServing(dir(), SINGLE_INSTANCE_TITLE); });
    }
};

TEST_F(SingleInstanceTest, FirstStartTakesTheLockUntilItEnds)
{
    {
        platform::StartCheck first = check();
        EXPECT_EQ(first.decision, StartDecision::RUN_HOLDING_LOCK);
        EXPECT_TRUE(first.lock.held());
        EXPECT_TRUE(QFile::exists(dir() + "/CorvellumMutex"));

        // The lock is held and no window listens, so the second start runs, seeing the lock as
        // existing but not holding it.
        platform::StartCheck second = check();
        EXPECT_EQ(second.decision, StartDecision::RUN_WITHOUT_LOCK);
        EXPECT_FALSE(second.lock.held());
        EXPECT_TRUE(second.lock.existed());
    }
    // The lock file stays, but the lock went with its holder.
    EXPECT_EQ(check().decision, StartDecision::RUN_HOLDING_LOCK);
}

TEST_F(SingleInstanceTest, HeldLockAndAnsweringWindowHandsOverAndRestoresIt)
{
    // This start keeps the lock for the whole test, so every later check has to ask the window.
    platform::StartCheck running = check();
    TForm1 form;
    // The listener starts here because the window carries SINGLE_INSTANCE_TITLE;
    // WindowWithTheOtherTitleLetsTheNewStartRun shows it stays off when the title differs.
    form.answerNewStarts(dir());
    ASSERT_TRUE(form.instanceListener()->listening());
    EXPECT_EQ(form.windowTitle(), "Corvellum 1.9.6 (64bit)");
    form.showMinimized();
    ASSERT_TRUE(form.isMinimized());

    // Handing over restores the minimized window as well as reporting HANDED_OVER.
    platform::StartCheck next = check();
    EXPECT_EQ(next.decision, StartDecision::HANDED_OVER);
    EXPECT_FALSE(next.lock.held());
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isMinimized());

    // A window hidden (as in the tray) comes back too.
    form.hide();
    EXPECT_EQ(check().decision, StartDecision::HANDED_OVER);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(SingleInstanceTest, WindowWithTheOtherTitleLetsTheNewStartRun)
{
    platform::StartCheck running = check();
    TForm1 form;
    // Switching the one-instance setting off gives the window the other title, so no listener
    // starts.
    form.userData.userStartOneInstance = false;
    form.answerNewStarts(dir());
    EXPECT_EQ(form.windowTitle(), "Corvellum Organizer");
    EXPECT_FALSE(form.instanceListener()->listening());
    EXPECT_EQ(check().decision, StartDecision::RUN_WITHOUT_LOCK);

    // Even a listener asked for the right title refuses while its window carries another one.
    platform::InstanceListener stray(dir(), [&form](const QString& t) { return answerActivationRequest(&form, t); });
    ASSERT_TRUE(stray.start());
    // The listener answers false because the window's title differs from the one asked for.
    EXPECT_FALSE(askWhileServing(dir(), SINGLE_INSTANCE_TITLE));
    form.setWindowTitle(SINGLE_INSTANCE_TITLE);
    // Now the window has the right title but the request asks for another one; the window stays
    // hidden.
    EXPECT_FALSE(askWhileServing(dir(), u"Corvellum"_s));
    EXPECT_FALSE(form.isVisible());
    // With both titles matching, the stray listener answers and the start hands over.
    EXPECT_EQ(check().decision, StartDecision::HANDED_OVER);
}

TEST_F(SingleInstanceTest, HeldLockAndNobodyAnsweringRunsWithoutTheLock)
{
    platform::StartCheck running = check();
    // A socket file left by a copy that crashed answers nobody.
    {
        platform::InstanceListener crashed(dir(), [](const QString&) { return true; });
        ASSERT_TRUE(crashed.start());
    }
    EXPECT_EQ(check().decision, StartDecision::RUN_WITHOUT_LOCK);
    // A plain file at the socket path must also count as no answer.
    QFile stale(platform::instanceSocketPath(dir()));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly)); // not even a socket
    stale.close();
    EXPECT_EQ(check().decision, StartDecision::RUN_WITHOUT_LOCK);

    // A failing search counts as no answer.
    platform::StartCheck failing = platform::checkSingleInstance(dir(), u"CorvellumMutex"_s, SINGLE_INSTANCE_TITLE,
        []() -> bool { throw std::runtime_error("x"); });
    EXPECT_EQ(failing.decision, StartDecision::RUN_WITHOUT_LOCK);
}

TEST_F(SingleInstanceTest, OneListenerPerRuntimeFolder)
{
    int firstAsked = 0;
    // Counts requests to prove that the first listener, not the second, answered.
    platform::InstanceListener first(dir(), [&](const QString&) { return ++firstAsked, true; });
    platform::InstanceListener second(dir(), [](const QString&) { return true; });
    ASSERT_TRUE(first.start());
    // A second listener cannot start on a folder whose socket is already served.
    EXPECT_FALSE(second.start());
    EXPECT_TRUE(askWhileServing(dir(), SINGLE_INSTANCE_TITLE));
    EXPECT_EQ(firstAsked, 1);
    first.stop();
    // Once the first stops, the same folder can be served again.
    EXPECT_TRUE(second.start());

    QTemporaryDir otherWorld;
    platform::InstanceListener elsewhere(otherWorld.path(), [](const QString&) { return true; });
    // Listeners in different folders do not get in each other's way.
    EXPECT_TRUE(elsewhere.start());
    struct stat st { };
    // The socket path's permission bits are read to check that group and others have none.
    ASSERT_EQ(::stat(QFile::encodeName(platform::instanceSocketPath(dir())).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u); // only the user may ask
}

TEST_F(SingleInstanceTest, RuntimeFolderFollowsTheEnvironment)
{
    // The variable is saved here and put back at the end so other tests see the environment
    // unchanged.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir()));
    EXPECT_EQ(platform::instanceRuntimeDir(), dir());
    qunsetenv("XDG_RUNTIME_DIR");
    const QString fallback = platform::instanceRuntimeDir();
    // Without XDG_RUNTIME_DIR, the folder is one per user id under /tmp.
    EXPECT_EQ(fallback, QStringLiteral("/tmp/corvellum-%1").arg(::getuid()));
    struct stat st { };
    // lstat does not follow links, so S_ISDIR fails if the fallback path is a symbolic link.
    ASSERT_EQ(::lstat(QFile::encodeName(fallback).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0077, 0u);
    // qgetenv returns a null array for an unset variable, which tells apart unset from
    // set-but-empty.
    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
}

TEST_F(SingleInstanceTest, LongRuntimeFolderStillGetsAUsableSocket)
{
    // The two 60-letter parts push the socket path past the length of a Unix socket address. The
    // listener must still start and be reachable, and only from this folder.
    const QString deep = dir() + "/" + QString(60, 'a') + "/" + QString(60, 'b');
    ASSERT_TRUE(QDir().mkpath(deep));
    platform::InstanceListener listener(deep, [](const QString&) { return true; });
    ASSERT_TRUE(listener.start());
    EXPECT_TRUE(askWhileServing(deep, SINGLE_INSTANCE_TITLE));
    EXPECT_FALSE(askWhileServing(dir(), SINGLE_INSTANCE_TITLE));
}

} // namespace
