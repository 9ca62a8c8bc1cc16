/*
 * Tests the platform file functions in a folder provided by FolderTest, using its put, get, path
 * and entries helpers. They cover read-only files and renames that refuse to replace a target.
 * They cover injected faults matched by operation, name pattern and remaining count, and atomic
 * replacement that leaves the target whole at every failing step. They also cover file times that
 * notice replacement, copying, and special files that fail instead of blocking. An injected fault
 * stays in force until its count is used up or clearFileFaults is called.
 */
#include "common/FilesTestSupport.h"
#include "platform/FileSystem.h"

#include <QFileInfo>
#include <QProcess>

using namespace platform;

class FileSystemTest : public FolderTest { };

TEST_F(FileSystemTest, ReadOnlyFileCanBeRenamedButNotOverwrittenOrDeleted)
{
    put("c.cvw", "old");
    ASSERT_TRUE(setReadOnly(path("c.cvw"), true));
    EXPECT_TRUE(isReadOnly(path("c.cvw")));
    // No write bit may remain for owner, group or others, not only for the owner.
    EXPECT_EQ(QFileInfo(path("c.cvw")).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther), 0);

    // All three ways of changing or removing the file fail, leaving "old" and no stray entry
    // behind.
    EXPECT_FALSE(writeFileBytes(path("c.cvw"), "new"));
    EXPECT_FALSE(replaceFileAtomically(path("c.cvw"), "new"));
    EXPECT_FALSE(removeFile(path("c.cvw")));
    EXPECT_EQ(get("c.cvw"), "old");
    EXPECT_EQ(entries(), QStringList({"c.cvw"}));

    // Renaming works despite the read-only mode; the mode is then cleared under the new name so
    // that removal succeeds.
    ASSERT_TRUE(renameNoReplace(path("c.cvw"), path("d.cvw")));
    ASSERT_TRUE(setReadOnly(path("d.cvw"), false));
    EXPECT_FALSE(isReadOnly(path("d.cvw")));
    EXPECT_TRUE(QFileInfo(path("d.cvw")).permissions() & QFile::WriteOwner);
    EXPECT_TRUE(removeFile(path("d.cvw")));
    // setReadOnly on a path that no longer exists reports failure.
    EXPECT_FALSE(setReadOnly(path("d.cvw"), true)); // gone
}

TEST_F(FileSystemTest, RenameRefusesAnExistingTarget)
{
    put("a", "A");
    put("b", "B");
    // An existing target is refused, and both files keep their content.
    EXPECT_FALSE(renameNoReplace(path("a"), path("b")));
    EXPECT_EQ(get("a"), "A");
    EXPECT_EQ(get("b"), "B");
    // A missing source fails too; the following rename to a free name succeeds.
    EXPECT_FALSE(renameNoReplace(path("missing"), path("c")));
    EXPECT_TRUE(renameNoReplace(path("a"), path("c")));
    EXPECT_EQ(entries(), QStringList({"b", "c"}));
}

TEST_F(FileSystemTest, InjectedFaultsHitByKindNameAndCount)
{
    put("Column1.xml", "x");
    // Reads of names matching "Column?.xml" fail for the next two hits; the Remove fault on
    // "*.tmp" has no count, so it stays.
    injectFileFault(FileOp::Read, "Column?.xml", 2);
    injectFileFault(FileOp::Remove, "*.tmp");
    QByteArray bytes;
    EXPECT_FALSE(readFileBytes(path("Column1.xml"), bytes));
    EXPECT_FALSE(readFileBytes(path("Column1.xml"), bytes));
    // The third read passes and returns the real bytes.
    EXPECT_TRUE(readFileBytes(path("Column1.xml"), bytes)); // count used up
    EXPECT_EQ(bytes, "x");

    EXPECT_FALSE(fileFaultHits(FileOp::Read, path("Column10.xml")));
    // The pattern must match the whole file name, so "a.tmpx" is not hit by "*.tmp".
    EXPECT_FALSE(fileFaultHits(FileOp::Remove, path("a.tmpx")));
    EXPECT_TRUE(fileFaultHits(FileOp::Remove, path("a.tmp")));
    EXPECT_TRUE(fileFaultHits(FileOp::Remove, path("b.tmp"))); // -1 stays
    injectFileFault(FileOp::Write, dir.path() + "/sub/*");     // with a slash: the whole path
    EXPECT_TRUE(fileFaultHits(FileOp::Write, dir.path() + "/sub/x"));
    EXPECT_FALSE(fileFaultHits(FileOp::Write, path("x")));
    // Clearing removes even faults without a count.
    clearFileFaults();
    EXPECT_FALSE(fileFaultHits(FileOp::Remove, path("a.tmp")));
}

TEST_F(FileSystemTest, WriteFaultsTellCreatingFromWriting)
{
    // A Create fault stops a write to a new file before any file appears. Once an empty file
    // exists, a Write fault is what makes the next write fail.
    injectFileFault(FileOp::Create, "new.txt", 1);
    EXPECT_FALSE(writeFileBytes(path("new.txt"), "abc"));
    EXPECT_TRUE(entries().isEmpty());
    ASSERT_TRUE(writeFileBytes(path("new.txt"), ""));
    injectFileFault(FileOp::Write, "new.txt", 1);
    EXPECT_FALSE(writeFileBytes(path("new.txt"), "abc"));
    EXPECT_TRUE(writeFileBytes(path("new.txt"), "abc"));
    EXPECT_EQ(get("new.txt"), "abc");
}

TEST_F(FileSystemTest, AtomicReplaceKeepsTheTargetWholeOnEveryFailure)
{
    put("User.xml", "old content");
    struct Case {
        FileOp op;
        QString pattern;
    };
    // Each case makes a different step of the replacement fail. After each one, the target keeps
    // its old content and no temporary file is left in the folder.
    const Case faults[] = {
        {FileOp::Write, "User.xml"}, {FileOp::Create, "*.tmp"}, // the temporary file cannot be made
        {FileOp::Write, "*.tmp"},                               // nor written
        {FileOp::Rename, "User.xml"},                           // nor moved over the target
    };
    for (const auto& f : faults) {
        injectFileFault(f.op, f.pattern);
        EXPECT_FALSE(replaceFileAtomically(path("User.xml"), "new content")) << f.pattern.toStdString();
        EXPECT_EQ(get("User.xml"), "old content");
        EXPECT_EQ(entries(), QStringList({"User.xml"}));
        // Faults are cleared between cases, so each case has exactly one failing step.
        clearFileFaults();
    }
    // Owner-only permissions are set before the successful replace, to check that the new file
    // keeps that mode rather than one that lets group and others read.
    QFile::setPermissions(path("User.xml"), QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(replaceFileAtomically(path("User.xml"), "new content"));
    EXPECT_EQ(get("User.xml"), "new content");
    EXPECT_FALSE(QFileInfo(path("User.xml")).permissions() & (QFile::ReadGroup | QFile::ReadOther)); // mode kept
    EXPECT_EQ(entries(), QStringList({"User.xml"}));
}

TEST_F(FileSystemTest, AtomicReplaceOfALinkReplacesItsTarget)
{
    put("real.xml", "old");
    // User.xml becomes a symbolic link to real.xml; the replacement writes through it, and the
    // link stays a link.
    ASSERT_TRUE(QFile::link(path("real.xml"), path("User.xml")));
    ASSERT_TRUE(replaceFileAtomically(path("User.xml"), "new"));
    EXPECT_TRUE(QFileInfo(path("User.xml")).isSymLink());
    EXPECT_EQ(get("real.xml"), "new");
}

TEST_F(FileSystemTest, FileTimeFollowsTheLastWrite)
{
    // A missing file has no time at all.
    EXPECT_FALSE(fileTime(path("x")).has_value());
    put("x", "1");
    QFile file(path("x"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The time has a millisecond part, to check the nanoseconds field: 123 ms must come back as
    // 123000000 ns.
    const QDateTime first = QDateTime::fromMSecsSinceEpoch(1700000000123);
    ASSERT_TRUE(file.setFileTime(first, QFileDevice::FileModificationTime));
    file.close();
    const auto t1 = fileTime(path("x"));
    ASSERT_TRUE(t1.has_value());
    EXPECT_EQ(t1->seconds, 1700000000);
    EXPECT_EQ(t1->nanoseconds, 123000000);
    ASSERT_TRUE(writeFileBytes(path("x"), "2"));
    // A later write must change the value the comparison sees.
    EXPECT_FALSE(fileTime(path("x")) == t1);
}

// Two saves within one tick of the file system's clock leave the same time; the replaced file still
// counts as changed, so another copy's save is never taken for our own.
TEST_F(FileSystemTest, FileReplacedWithinOneClockTickStillCountsAsChanged)
{
    const QDateTime same = QDateTime::fromMSecsSinceEpoch(1700000000123);
    // Both files get the same content and the same modification time, so only something other than
    // these can tell them apart.
    for (const char* name : {"x", "y"}) {
        put(name, "same");
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(same, QFileDevice::FileModificationTime));
    }
    const auto before = fileTime(path("x"));
    ASSERT_TRUE(before.has_value());
    ASSERT_TRUE(QFile::remove(path("x")));
    ASSERT_TRUE(QFile::rename(path("y"), path("x")));
    const auto after = fileTime(path("x"));
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->seconds, before->seconds);
    EXPECT_EQ(after->nanoseconds, before->nanoseconds);
    // Seconds and nanoseconds are equal, yet the values compare unequal, so equality depends on
    // more than those two fields.
    EXPECT_FALSE(after == before);
}

TEST_F(FileSystemTest, SpecialFilesFailInsteadOfHanging)
{
    // Creates a named pipe with the system's mkfifo tool. Opening a pipe for reading would block
    // until a writer came.
    ASSERT_EQ(QProcess::execute("mkfifo", {path("fifo")}), 0);
    QByteArray bytes;
    EXPECT_FALSE(fileExists(path("fifo")));
    EXPECT_FALSE(readFileBytes(path("fifo"), bytes));
    EXPECT_FALSE(writeFileBytes(path("fifo"), "x"));
    EXPECT_FALSE(replaceFileAtomically(path("fifo"), "x"));
    // The folder itself is refused for read, write and remove.
    EXPECT_FALSE(readFileBytes(dir.path(), bytes));
    EXPECT_FALSE(writeFileBytes(dir.path(), "x"));
    EXPECT_FALSE(removeFile(dir.path()));
}

TEST_F(FileSystemTest, CopyReplacesTheTargetWhole)
{
    put("a", "source");
    put("b", "old");
    // Copying over an existing target replaces its content.
    ASSERT_TRUE(copyFile(path("a"), path("b")));
    EXPECT_EQ(get("b"), "source");
    // A read fault on the source makes the copy fail without creating "c".
    injectFileFault(FileOp::Read, "a");
    EXPECT_FALSE(copyFile(path("a"), path("c")));
    EXPECT_EQ(entries(), QStringList({"a", "b"}));
}
