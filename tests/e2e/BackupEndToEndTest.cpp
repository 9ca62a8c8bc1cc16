// The backup by F9 in the real program under a window manager, as a user meets it the first time: no
// backup folder yet.
#include "TypingSession.h"

#include "library/LoadSaveBackup.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using e2e::kMainWindowTitle;

struct BackupEndToEnd : e2e::ManagedTypingSession { };

TEST_F(BackupEndToEnd, TheFirstF9AsksForTheFolderBeforeItsWindowShows)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    QProcess* cv = nullptr;
    QString window = startAndWait(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_EQ(copy.close(cv, window), 0);
    window = startAndWait(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    const QString folder = copy.folder() + u'/';
    ASSERT_FALSE(QFile::exists(folder + "Backup"));

    ASSERT_TRUE(type(window, {"F9"}));
    const QString question = display->waitForWindow(cv->processId(), QStringLiteral("Confirm"));
    ASSERT_FALSE(question.isEmpty()) << copy.whatRuns(cv).toStdString();
    ASSERT_TRUE(display->waitForMapped(question, true));
    // The backup window has nothing to show before the copies start: it must not stand empty behind.
    const QString early = display->waitForWindow(cv->processId(), QStringLiteral("Backup"), 0);
    EXPECT_TRUE(early.isEmpty() || !display->isMapped(early)) << "an empty backup window behind the question";

    ASSERT_TRUE(type(question, {"y"}));
    // Then the copies run and the complete backup is recorded.
    EXPECT_TRUE(e2e::waitUntil([&] { return loadBackupInfoFile(folder + "Backup.xml").backupLastYear != 1900; }));
    EXPECT_EQ(e2e::bytesOf(folder + "Backup/User.xml"), e2e::bytesOf(folder + "User.xml"));
    EXPECT_TRUE(e2e::waitUntil([&] { return display->waitForWindow(cv->processId(), "Backup", 0).isEmpty(); }))
        << "the backup window stays";
    EXPECT_EQ(copy.close(cv, window), 0);
}

} // namespace
