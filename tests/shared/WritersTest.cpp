/*
 * Checks that encodeXmlLines turns lines into bytes and that writeXmlLinesOverwrite,
 * writeXmlLinesReplaceByRename and replaceFileByRename put those bytes over a read-only target in
 * the scratch folder of the FolderTest fixture. Faults can be injected per file operation and
 * file-name pattern, and crash points throw SimulatedCrash; together they show which failures a
 * writer survives by retrying. In every case the target keeps either its old content or its full
 * new content. Each loop clears its faults and the read-only flag so that the next case starts
 * from the same state.
 */
#include "common/FilesTestSupport.h"
#include "platform/FileSystem.h"
#include "shared/FileOperations.h"

#include <QRegularExpression>
#include <functional>

using namespace platform;

namespace {
// Shared input for every writer; the third line holds two escaped characters to show how
// characters outside plain ASCII end up on disk.
const QStringList kLines = {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<CorvellumColumn>",
    QStringLiteral("    <a> = \"\u20ac\u4e2d\" </a>"), "</CorvellumColumn>"};
// The exact expected file for kLines: every line ends in CR LF, the last one too, and the two
// escaped characters become the byte 0x80 and a '?'.
const QByteArray kBytes = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<CorvellumColumn>\r\n"
                          "    <a> = \"\x80?\" </a>\r\n</CorvellumColumn>\r\n";
} // namespace

class Writers : public FolderTest { };

TEST_F(Writers, EncodeEndsEveryLineWithCrLfInWindows1252)
{
    EXPECT_EQ(encodeXmlLines(kLines), kBytes);
    // An empty list gives no bytes at all, not even a lone line ending.
    EXPECT_EQ(encodeXmlLines({}), QByteArray());
}

TEST_F(Writers, OverwriteReplacesALockedTargetAndLeavesNothingElse)
{
    // The old target is made read-only first, so a true result shows that the writer clears the
    // lock itself; afterwards the file is unlocked and no temporary file remains.
    put("User.xml", "old");
    ASSERT_TRUE(setReadOnly(path("User.xml"), true));
    ASSERT_TRUE(writeXmlLinesOverwrite(path("User.xml"), kLines, 1, false));
    EXPECT_EQ(get("User.xml"), kBytes);
    EXPECT_FALSE(isReadOnly(path("User.xml")));
    EXPECT_EQ(entries(), QStringList({"User.xml"}));

    // With no file at the path, the same call creates it.
    ASSERT_TRUE(writeXmlLinesOverwrite(path("Calendar.xml"), kLines, 1, true)); // a new file
    EXPECT_EQ(get("Calendar.xml"), kBytes);
}

TEST_F(Writers, OverwriteRetriesOnceAndNeverDamagesTheTarget)
{
    // Each case gives the operation that fails, the files it fails on, how many times, and whether
    // the save should still succeed.
    struct Case {
        FileOp op;
        QString pattern;
        int times;
        bool saved;
    };
    // A count of 1 is survived through the single retry and the file is saved; a count of 2 or a
    // negative count makes the save fail, with the target still reading "old" and nothing left
    // beside it.
    const Case cases[] = {
        {FileOp::Write, "User.xml", 1, true}, {FileOp::Write, "User.xml", 2, false},
        {FileOp::Create, "*.tmp", 2, false}, {FileOp::Rename, "User.xml", 1, true},
        {FileOp::Rename, "User.xml", -1, false},
        {FileOp::Attribute, "User.xml", -1, false}, // the lock cannot be cleared
    };
    for (const auto& c : cases) {
        put("User.xml", "old");
        ASSERT_TRUE(setReadOnly(path("User.xml"), true));
        injectFileFault(c.op, c.pattern, c.times);
        // The last argument is true only for the negative-count cases.
        EXPECT_EQ(writeXmlLinesOverwrite(path("User.xml"), kLines, 1, c.times < 0), c.saved) << c.pattern.toStdString();
        EXPECT_EQ(get("User.xml"), c.saved ? kBytes : QByteArray("old"));
        EXPECT_EQ(entries(), QStringList({"User.xml"}));
        clearFileFaults();
        setReadOnly(path("User.xml"), false);
    }
}

TEST_F(Writers, ReplaceByRenameCreatesAMissingTarget)
{
    ASSERT_TRUE(writeXmlLinesReplaceByRename(path("Column1.xml"), kLines, 1, false));
    EXPECT_EQ(get("Column1.xml"), kBytes);
    EXPECT_EQ(entries(), QStringList({"Column1.xml"}));
}

TEST_F(Writers, AWriterStoppedMidwayLeavesTheOldTargetAndACopyNamedAfterIt)
{
    // The start-up clean-up tells by the name which file a leftover copy belongs to.
    struct Case {
        const char* target;
        const char* point;
        std::function<bool()> write;
    };
    const Case cases[] = {
        {"Column1.xml", "replace:written",
            [&] { return writeXmlLinesReplaceByRename(path("Column1.xml"), kLines, 1, true); }},
        {"User.xml", "overwrite:written", [&] { return writeXmlLinesOverwrite(path("User.xml"), kLines, 1, true); }},
    };
    for (const Case& c : cases) {
        const QString target = QString::fromLatin1(c.target);
        put(target, "old");
        ASSERT_TRUE(setReadOnly(path(target), true));
        // The writer throws SimulatedCrash at the named point, after its temporary copy holds the
        // full new content but before that copy replaces the target.
        platform::armCrashPoint(QString::fromLatin1(c.point));
        EXPECT_THROW(c.write(), platform::SimulatedCrash) << c.target;
        EXPECT_EQ(get(target), "old") << c.target;
        const QStringList names = entries().filter(QStringLiteral(".tmp"));
        ASSERT_EQ(names.size(), 1) << c.target;
        // The copy is named after the target: an underscore, an upper-case GUID in braces, then
        // ".tmp" at the very end.
        const QRegularExpression temp(QRegularExpression::escape(target)
            + "_\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}\\.tmp$");
        EXPECT_TRUE(temp.match(names[0]).hasMatch()) << names[0].toStdString();
        EXPECT_EQ(get(names[0]), kBytes) << c.target;

        // Done to the end, the new file replaces the old one in one step, unlocked.
        QFile::remove(path(names[0]));
        // This second call runs to the end, so the armed point fires only on the first call.
        ASSERT_TRUE(c.write()) << c.target;
        EXPECT_EQ(get(target), kBytes) << c.target;
        EXPECT_FALSE(isReadOnly(path(target))) << c.target;
        EXPECT_FALSE(entries().join(u' ').contains(QStringLiteral(".tmp"))) << c.target;
    }
}

TEST_F(Writers, ReplaceByRenameFailureKeepsTheOldFileAndRemovesTheTemporary)
{
    struct Case {
        FileOp op;
        QString pattern;
        int times;
        bool saved;
    };
    // Unlike the overwrite writer, here one failed rename of the target already loses the save;
    // only one failed create of the temporary is retried. Every case must still leave Column1.xml
    // alone in the folder, so a failure also removes the temporary.
    const Case cases[] = {
        {FileOp::Create, "Column1.xml_*.tmp", 1, true}, // temp write retried
        {FileOp::Write, "Column1.xml_*.tmp", 2, false},
        {FileOp::Attribute, "Column1.xml", -1, false},
        {FileOp::Rename, "Column1.xml", 1, false},
        {FileOp::Rename, "Column1.xml_*.tmp", 1, false},
        {FileOp::Rename, "Column1.xml_*.tmp", -1, false},
    };
    for (const auto& c : cases) {
        put("Column1.xml", "old");
        ASSERT_TRUE(setReadOnly(path("Column1.xml"), true));
        injectFileFault(c.op, c.pattern, c.times);
        EXPECT_EQ(writeXmlLinesReplaceByRename(path("Column1.xml"), kLines, 1, false), c.saved)
            << int(c.op) << ' ' << c.pattern.toStdString();
        EXPECT_EQ(get("Column1.xml"), c.saved ? kBytes : QByteArray("old"));
        EXPECT_EQ(entries(), QStringList({"Column1.xml"}));
        clearFileFaults();
        setReadOnly(path("Column1.xml"), false);
    }
}

TEST_F(Writers, ReplaceFileByRenameWritesBytesVerbatim)
{
    // A lone CR, a lone LF and a high byte show that nothing is converted or re-encoded on the way
    // to disk.
    const QByteArray bytes("a\rb\nc\x80");
    ASSERT_TRUE(replaceFileByRename(path("01-01-Category.cvw"), bytes, 1, true));
    // The second call replaces the file written by the first, leaving one file.
    ASSERT_TRUE(replaceFileByRename(path("01-01-Category.cvw"), bytes + "d", 1, true));
    EXPECT_EQ(get("01-01-Category.cvw"), bytes + "d");
    EXPECT_EQ(entries(), QStringList({"01-01-Category.cvw"}));
    // A path in a missing folder makes the call return false.
    EXPECT_FALSE(replaceFileByRename(path("nofolder/x.cvw"), bytes, 1, true));
}
