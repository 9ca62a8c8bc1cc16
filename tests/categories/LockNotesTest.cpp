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

    // Read-only without its note (the note lost): this copy remembers the lock as its own and notes it again.
    QDir(notes).removeRecursively();
    EXPECT_TRUE(takeLockWithNote(notes, path));
    EXPECT_EQ(platform::fileStatus(path), status);
    EXPECT_EQ(lockNoteOwner(notes, path), TLockOwner::thisCopy());
    EXPECT_TRUE(releaseLockOf(notes, path, TLockOwner::thisCopy()));
    EXPECT_FALSE(platform::isReadOnly(path));
}

// A notes folder that takes no note (full, or write protected): no note may stay that a later copy could read
// as describing the new lock, such as the pending note of a copy that ended a moment ago. It is removed before
// the lock is set; where even that fails the lock is not taken.
TEST_F(LockNotesTest, ALockWhoseNoteCannotBeWrittenIsNeverTakenForAnEndedCopys)
{
    const TLockOwners owners;
    struct Case {
        const char* what;
        bool removable; // the older note can be removed
    };
    for (const Case& k : {Case{"the older note removed", true}, Case{"the older note cannot be removed", false}}) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(noteLockBeingTaken(notes, path, owners.ended));
        for (const platform::FileOp op : {platform::FileOp::Create, platform::FileOp::Write})
            platform::injectFileFault(op, notes + QStringLiteral("/*"));
        if (!k.removable)
            platform::injectFileFault(platform::FileOp::Remove, notes + QStringLiteral("/*"));
        bool noted = true;
        EXPECT_EQ(takeLockWithNote(notes, path, &noted), k.removable);
        EXPECT_FALSE(noted);
        platform::clearFileFaults();
        EXPECT_EQ(platform::isReadOnly(path), k.removable);
        EXPECT_FALSE(lockOwnerHasEnded(notes, path));
        EXPECT_FALSE(takeOverLockOfEndedOwner(notes, path));
        if (k.removable) {
            EXPECT_EQ(QDir(notes).entryList(QDir::Files), QStringList()); // nothing describes the lock
            EXPECT_TRUE(lockIsThisCopys(notes, path));
            EXPECT_TRUE(giveBackOwnLock(notes, path));
        }
        EXPECT_FALSE(platform::isReadOnly(path));
        QDir(notes).removeRecursively();
    }
}

// A lock whose note could not be written is still this copy's, as it remembers it: kept through a replaced
// file, and given back. Once its note can be written again, the lock is noted.
TEST_F(LockNotesTest, ALockWithoutANoteIsStillGivenBackByItsOwnCopy)
{
    for (const platform::FileOp op : {platform::FileOp::Create, platform::FileOp::Write})
        platform::injectFileFault(op, notes + QStringLiteral("/*"));
    bool noted = true;
    ASSERT_TRUE(takeLockWithNote(notes, path, &noted));
    EXPECT_FALSE(noted);
    EXPECT_EQ(lockNoteOwner(notes, path), TLockOwner::thisCopy());
    noted = true;
    ASSERT_TRUE(replaceLockedFile(notes, path, "new\r\n", &noted));
    EXPECT_FALSE(noted);
    EXPECT_EQ(contents(), "new\r\n");
    EXPECT_TRUE(lockIsThisCopys(notes, path));
    EXPECT_EQ(QDir(notes).entryList(QDir::Files), QStringList());

    platform::clearFileFaults();
    EXPECT_TRUE(takeLockWithNote(notes, path, &noted));
    EXPECT_TRUE(noted);
    EXPECT_EQ(QDir(notes).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(releaseLockOf(notes, path, TLockOwner::thisCopy()));
    EXPECT_FALSE(platform::isReadOnly(path));
}

// Another copy's lock, noted or not (another login), is neither given back nor noted as this copy's.
TEST_F(LockNotesTest, AnotherCopysLockIsNeitherGivenBackNorTakenAsThisCopys)
{
    const TLockOwners owners;
    for (const bool withNote : {true, false}) {
        SCOPED_TRACE(withNote ? "noted" : "no note");
        QDir(notes).removeRecursively();
        ASSERT_TRUE(platform::setReadOnly(path, true));
        if (withNote) {
            ASSERT_TRUE(noteLockTaken(notes, path, owners.live));
        }
        EXPECT_FALSE(lockIsThisCopys(notes, path));
        EXPECT_FALSE(giveBackOwnLock(notes, path));
        EXPECT_FALSE(releaseLockOf(notes, path, TLockOwner::thisCopy()));
        EXPECT_FALSE(takeLockWithNote(notes, path));
        EXPECT_TRUE(platform::isReadOnly(path));
        EXPECT_EQ(lockNoteOwner(notes, path), withNote ? std::optional(owners.live) : std::nullopt);
        ASSERT_TRUE(platform::setReadOnly(path, false));
    }
}
