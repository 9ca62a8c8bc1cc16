// What leaving leaves behind once the real program has ended: the typed words saved, the category's lock
// given up, no answering socket, the single-instance lock free, the clipboard with the desktop's manager,
// and nothing on the X server that the next start would meet (a key of the closing chord still held down).
#include "ClipboardManager.h"
#include "TypingSession.h"

#include "platform/FileSystem.h"
#include "platform/SingleInstance.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using e2e::bytesOf;

constexpr int SHOWN_CATEGORY = 5; // empty after the first start
const QString kCategory = QStringLiteral("01-05-Category.cvw");

struct LeavingEndToEnd : e2e::FirstStartedSession {
    LeavingEndToEnd()
        : FirstStartedSession(SHOWN_CATEGORY)
    {
    }
};

QStringList keysOf(const QString& word)
{
    QStringList keys;
    for (const QChar c : word)
        keys << QString(c);
    return keys;
}

// Several rounds: alt+F4 ends the program while the chord is still being sent, which now and then left
// its keys held on the server, and every later start then left at once.
TEST_F(LeavingEndToEnd, AltF4SavesGivesUpTheLocksAndTheNextStartRuns)
{
    const QString runtime = copy->runtimeDir();
    for (const QString& word : {QStringLiteral("alpha"), QStringLiteral("bravo"), QStringLiteral("charlie")}) {
        SCOPED_TRACE(word.toStdString());
        window = startAndWait(*copy, cv);
        ASSERT_FALSE(window.isEmpty());
        ASSERT_TRUE(type(window, keysOf(word)));
        ASSERT_TRUE(e2e::waitUntil([&] { return platform::isReadOnly(folder + kCategory); }, e2e::kStartLimitMs));

        // xdotool may report the window gone before it has sent the whole chord: its answer says nothing.
        display->sendKeys(window, {QStringLiteral("alt+F4")});
        ASSERT_TRUE(cv->waitForFinished(e2e::kStartLimitMs));
        EXPECT_EQ(cv->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(cv->exitCode(), 0);

        EXPECT_TRUE(bytesOf(folder + kCategory).contains(word.toLatin1()));
        EXPECT_FALSE(platform::isReadOnly(folder + kCategory));
        EXPECT_TRUE(leftovers(folder).isEmpty()) << leftovers(folder).join(u' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(platform::instanceSocketPath(runtime)));
        EXPECT_TRUE(platform::InstanceLock::acquire(runtime, QStringLiteral("CorvellumMutex")).held());
        // The server takes the releases that xdotool sent last when it gets round to them: on a busy
        // machine that may be after another client's question.
        EXPECT_TRUE(e2e::waitUntil([&] { return display->keysDown().isEmpty(); }, e2e::kStartLimitMs));
    }
}

TEST_F(LeavingEndToEnd, TheCopiedTextStaysWithTheClipboardManagerAfterLeaving)
{
    e2e::ClipboardManager manager(display->name());
    ASSERT_TRUE(manager.running());
    window = startAndWait(*copy, cv);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(type(window, keysOf(QStringLiteral("kept")) + QStringList{"ctrl+a", "ctrl+c"}));
    ASSERT_EQ(copy->close(cv, window), 0);
    EXPECT_EQ(manager.savedText(), QByteArray("kept"));
}

} // namespace
