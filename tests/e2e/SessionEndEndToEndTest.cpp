// The real program when the session ends under it: a shutdown or logout signal, the desktop's session
// manager, and the end of the X server each leave the typed words saved and no file locked, and the next
// start asks nothing.
#include "SessionManager.h"
#include "TypingSession.h"

#include "platform/FileSystem.h"
#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using e2e::bytesOf;
using e2e::ScopedEnvironment;

constexpr int SHOWN_CATEGORY = 5; // empty after the first start
const QString kCategory = QStringLiteral("01-05-Category.cvw");

QStringList keysOf(const QString& word)
{
    QStringList keys;
    for (const QChar c : word)
        keys << QString(c);
    return keys;
}

struct SessionEndEndToEnd : e2e::FirstStartedSession {
    SessionEndEndToEnd()
        : FirstStartedSession(SHOWN_CATEGORY)
    {
    }

    QString boxes() const { return copy->runtimeDir() + QStringLiteral("/boxes.txt"); }

    // Starts the program and types word into the shown category; true once the category's lock is taken.
    bool startAndType(const QString& word)
    {
        window = startAndWait(*copy, cv);
        return !window.isEmpty() && typeAndLock(word);
    }
    bool typeAndLock(const QString& word)
    {
        return type(window, keysOf(word)) && e2e::waitUntil([&] { return platform::isReadOnly(folder + kCategory); });
    }
    // The exit code once the program has ended by itself; -1 when it crashed or did not end.
    int exitCode()
    {
        if (cv->state() != QProcess::NotRunning && !cv->waitForFinished(e2e::kStartLimitMs))
            return -1;
        return cv->exitStatus() == QProcess::NormalExit ? cv->exitCode() : -1;
    }
    // The word on disk, the category's lock given back, nothing left behind.
    void expectSavedAndUnlocked(const QString& word) const
    {
        EXPECT_TRUE(bytesOf(folder + kCategory).contains(word.toLatin1())) << word.toStdString();
        EXPECT_FALSE(platform::isReadOnly(folder + kCategory));
        EXPECT_TRUE(leftovers(folder).isEmpty()) << leftovers(folder).join(u' ').toStdString();
    }
    // The next start shows no box, and a word typed then is saved beside the earlier ones.
    void expectTheNextStartAsksNothing(const QString& word)
    {
        QFile::remove(boxes());
        const ScopedEnvironment record("CV_MESSAGE_RECORD", boxes());
        ASSERT_TRUE(startAndType(word));
        ASSERT_EQ(copy->close(cv, window), 0);
        EXPECT_EQ(bytesOf(boxes()), QByteArray());
        expectSavedAndUnlocked(word);
    }
};

TEST_F(SessionEndEndToEnd, ShutdownAndHangUpSignalsSaveAsLeavingDoes)
{
    struct Case {
        const char* what;
        std::vector<int> signalsSent;
        const char* word;
        const char* nextWord;
    };
    const Case cases[] = {
        {"SIGTERM", {SIGTERM}, "alpha", "bravo"},
        {"SIGHUP", {SIGHUP}, "charlie", "delta"},
        {"a second SIGTERM while leaving", {SIGTERM, SIGTERM}, "echo", "foxtrot"},
    };
    const QString runtime = copy->runtimeDir();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(startAndType(QLatin1String(k.word)));
        for (const int signalNumber : k.signalsSent)
            ::kill(pid_t(cv->processId()), signalNumber);
        EXPECT_EQ(exitCode(), 0);
        expectSavedAndUnlocked(QLatin1String(k.word));
        EXPECT_FALSE(QFileInfo::exists(platform::instanceSocketPath(runtime)));
        expectTheNextStartAsksNothing(QLatin1String(k.nextWord));
    }
}

// A shutdown ends every copy at once: two copies on one data folder (two logins) each save their own
// category and give its lock back.
TEST_F(SessionEndEndToEnd, TwoCopiesOnOneFolderBothSaveWhenTheSessionEnds)
{
    ASSERT_TRUE(startAndType(QStringLiteral("quebec")));
    const QString session = copy->runtimeDir() + QStringLiteral("/login-2");
    ASSERT_TRUE(QDir().mkpath(session));
    QFile::setPermissions(session, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess* other = copy->start({}, session);
    const QString otherWindow = copy->waitForStartedWindow(other, e2e::kMainWindowTitle);
    ASSERT_FALSE(otherWindow.isEmpty());
    const QString otherCategory = folder + QStringLiteral("01-06-Category.cvw");
    ASSERT_TRUE(type(otherWindow, QStringList{"ctrl+Down"} + keysOf(QStringLiteral("romeo"))));
    ASSERT_TRUE(e2e::waitUntil([&] { return platform::isReadOnly(otherCategory); }));

    ::kill(pid_t(cv->processId()), SIGTERM);
    ::kill(pid_t(other->processId()), SIGTERM);
    EXPECT_EQ(exitCode(), 0);
    ASSERT_TRUE(other->state() == QProcess::NotRunning || other->waitForFinished(e2e::kStartLimitMs));
    EXPECT_EQ(other->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(other->exitCode(), 0);
    expectSavedAndUnlocked(QStringLiteral("quebec"));
    EXPECT_TRUE(bytesOf(otherCategory).contains("romeo"));
    EXPECT_FALSE(platform::isReadOnly(otherCategory));
}

// A box, a dialog or a menu runs an event loop of its own: the signal still ends the program, the open
// one as if it was closed, and the words typed before it are saved.
TEST_F(SessionEndEndToEnd, ASignalWhileABoxADialogOrAMenuIsOpenStillSaves)
{
    struct Case {
        const char* what;
        const char* word;
        std::function<bool()> open;
    };
    const auto waitForWindowOf
        = [this](const QString& title) { return !display->waitForWindow(cv->processId(), title).isEmpty(); };
    const Case cases[] = {
        {"the question before a page is deleted", "golf",
            [&] { return type(window, {"ctrl+w"}) && waitForWindowOf(QStringLiteral("Confirm")); }},
        {"the configuration dialog", "hotel",
            [&] { return type(window, {"F10"}) && waitForWindowOf(QStringLiteral("Corvellum configuration")); }},
        {"the main menu", "india",
            [&] {
                return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("52"),
                           QStringLiteral("52"), QStringLiteral("click"), QStringLiteral("1")})
                    && !display->waitForPopup(cv->processId(), window).isEmpty();
            }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(startAndType(QLatin1String(k.word)));
        ASSERT_TRUE(k.open());
        ::kill(pid_t(cv->processId()), SIGTERM);
        EXPECT_EQ(exitCode(), 0);
        expectSavedAndUnlocked(QLatin1String(k.word));
    }
    expectTheNextStartAsksNothing(QStringLiteral("juliett"));
}

// Without a session manager the end of a session ends the X server first. Qt then ends the program at
// once (exit code 1); the typed words in memory are saved before, also from a field shown full-page and
// while a dialog runs its own loop.
TEST_F(SessionEndEndToEnd, TheEndOfTheXServerSavesTheTypedWords)
{
    struct Case {
        const char* what;
        const char* word; // in the file afterwards
        std::function<bool()> typeIt;
    };
    const Case cases[] = {
        {"with nothing open", "kilo", [&] { return startAndType(QStringLiteral("kilo")); }},
        {"with a field shown full-page", "lima",
            [&] {
                // The saved "li" shows that the field is full-page before "ma" is typed into it.
                return startAndType(QStringLiteral("l")) && type(window, {"ctrl+space", "i", "ctrl+s"})
                    && e2e::waitForFileText(folder + kCategory, "li") && typeAndLock(QStringLiteral("ma"));
            }},
        {"while the configuration dialog is open", "mike",
            [&] {
                return startAndType(QStringLiteral("mike")) && type(window, {"F10"})
                    && !display->waitForWindow(cv->processId(), QStringLiteral("Corvellum configuration")).isEmpty();
            }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(k.typeIt());
        display->endServer();
        EXPECT_EQ(exitCode(), 1);
        expectSavedAndUnlocked(QLatin1String(k.word));
        QString whyNot;
        ASSERT_TRUE(display->restartServer(&whyNot)) << whyNot.toStdString();
    }
    expectTheNextStartAsksNothing(QStringLiteral("november"));
}

// A desktop's logout through its session manager: the request for the data saves without ending the
// program (the logout may still be cancelled), and the request to end leaves as leaving does.
TEST_F(SessionEndEndToEnd, TheSessionManagersLogoutSavesAndACancelledOneGoesOn)
{
    e2e::SessionManager manager;
    ASSERT_TRUE(manager.listening());
    const ScopedEnvironment session("SESSION_MANAGER", manager.address());
    // No authority file: the manager accepts local programs without one.
    const ScopedEnvironment authority("ICEAUTHORITY", copy->runtimeDir() + QStringLiteral("/no-iceauthority"));
    cv = copy->start();
    ASSERT_TRUE(manager.serveUntil([&] { return manager.clientRegistered(); }));
    window = copy->waitForStartedWindow(cv, e2e::kMainWindowTitle);
    ASSERT_FALSE(window.isEmpty());

    ASSERT_TRUE(typeAndLock(QStringLiteral("oscar")));
    ASSERT_TRUE(manager.saveYourselfForShutdown());
    expectSavedAndUnlocked(QStringLiteral("oscar"));
    EXPECT_EQ(cv->state(), QProcess::Running);

    manager.cancelShutdown();
    ASSERT_TRUE(typeAndLock(QStringLiteral("papa")));
    manager.die();
    ASSERT_TRUE(manager.serveUntil([&] { return cv->waitForFinished(50); }));
    EXPECT_EQ(exitCode(), 0);
    expectSavedAndUnlocked(QStringLiteral("papa"));
}

} // namespace
