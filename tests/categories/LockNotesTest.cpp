// The note beside a lock, stopped at any step of taking, keeping or giving back the lock, as a killed copy
// would leave it: afterwards the file is either unlocked or its lock is one the next start on this computer
// takes over. A lock this copy holds is not taken again.
#include "common/LockOwners.h"

#include "categories/LockOwner.h"
#include "platform/FileFaults.h"
#include "platform/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct LockNotesTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Column1.xml"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old\r\n");
    }
    void TearDown() override
    {
        platform::armCrashPoint({});
        qunsetenv("CV_BOOT_ID");
        platform::setReadOnly(path, false);
    }
    QByteArray contents() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    TTemporaryStateHome stateHome;
    QString notes = lockNotesFolder();
    QString path;
};

} // namespace

TEST_F(LockNotesTest, ALockStoppedAtAnyStepIsUnlockedOrTakenOverAfterwards)
{
    struct Case {
        const char* what;
        const char* point; // where the copy is stopped
        std::function<void()> steps;
        bool locked; // the file stays read-only: the next start must take it over
        QByteArray contents = "old\r\n";
    };
    const auto take = [&] { takeLockWithNote(notes, path); };
    const auto replace = [&] {
        takeLockWithNote(notes, path);
        replaceLockedFile(notes, path, "new\r\n");
    };
    const Case cases[] = {
        {"noted as being taken", "lock:noted", take, false},
        {"set, its note still pending", "lock:set", take, true},
        // A locked file replaced while its lock is held: before and after the new one takes its name.
        {"replacing, the note naming both files", "lock:replacing", replace, true},
        {"replaced", "",
            [&] {
                replace();
                throw platform::SimulatedCrash{};
            },
            true, "new\r\n"},
        // The note's own rename never leaves a part of a note: the earlier one stands.
        {"replacing, the note's rename failed", "lock:replacing",
            [&] {
                take();
                platform::injectFileFault(platform::FileOp::Rename, QStringLiteral("*"), 1);
                replaceLockedFile(notes, path, "new\r\n");
            },
            true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        QDir(notes).removeRecursively();
        platform::armCrashPoint(QLatin1String(k.point));
        EXPECT_THROW(k.steps(), platform::SimulatedCrash);
        platform::armCrashPoint({});
        platform::clearFileFaults();
        EXPECT_EQ(contents(), k.contents);
        EXPECT_EQ(platform::isReadOnly(path), k.locked);
        qputenv("CV_BOOT_ID", "a-later-boot"); // this process, seen from after a restart, has ended
        EXPECT_EQ(takeOverLockOfEndedOwner(notes, path), k.locked);
        qunsetenv("CV_BOOT_ID");
        EXPECT_FALSE(platform::isReadOnly(path));
        QFile::remove(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old\r\n");
    }
}

// A note's temporary file left by a copy killed while writing it goes with the next write of that note.
TEST_F(LockNotesTest, ANoteLeftHalfWrittenGoesWithTheNextWrite)
{
    ASSERT_TRUE(takeLockWithNote(notes, path));
    const QString note = QDir(notes).entryList(QDir::Files).value(0);
    ASSERT_FALSE(note.isEmpty());
    const QString leftover = QDir(notes).filePath(note + QStringLiteral("_{12345678-1234-1234-1234-123456789ABC}.tmp"));
    QFile file(leftover);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("123 pend");
    file.close();
    ASSERT_TRUE(releaseLockOf(notes, path, TLockOwner::thisCopy()));
    ASSERT_TRUE(takeLockWithNote(notes, path));
    EXPECT_EQ(QDir(notes).entryList(QDir::Files), QStringList{note});
    EXPECT_EQ(lockNoteOwner(notes, path), TLockOwner::thisCopy());
}

// Taking a lock this copy holds again changes nothing: no chmod moves the file's status away from its note.
TEST_F(LockNotesTest, ALockHeldAlreadyIsNotTakenAgain)
{
    ASSERT_TRUE(takeLockWithNote(notes, path));
    const auto status = platform::fileStatus(path);
    const QByteArray note = [&] {
        QFile file(QDir(notes).filePath(QDir(notes).entryList(QDir::Files).value(0)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(note.isEmpty());
    platform::armCrashPoint(QStringLiteral("lock:noted"));
    EXPECT_TRUE(takeLockWithNote(notes, path));
    platform::armCrashPoint({});
    EXPECT_EQ(platform::fileStatus(path), status);
    EXPECT_EQ(lockNoteOwner(notes, path), TLockOwner::thisCopy());

    // Read-only without a note of ours (a note lost, or a lock taken over): noted as this copy's, unchanged.
    QDir(notes).removeRecursively();
    EXPECT_TRUE(takeLockWithNote(notes, path));
    EXPECT_EQ(platform::fileStatus(path), status);
    EXPECT_EQ(lockNoteOwner(notes, path), TLockOwner::thisCopy());
    EXPECT_TRUE(releaseLockOf(notes, path, TLockOwner::thisCopy()));
    EXPECT_FALSE(platform::isReadOnly(path));
}
