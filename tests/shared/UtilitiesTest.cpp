/*
 * Tests file helpers: GUID strings and temporary file names, MD5 digests of file contents, file
 * times as fractional day counts, and the write test of a folder. Faults injected through the
 * platform layer make single file operations fail, so failure paths are checked without touching
 * real permissions.
 */
#include "common/FilesTestSupport.h"
#include "platform/FileSystem.h"
#include "shared/FileOperations.h"
#include "shared/GeneralHelperLibrary.h"

#include <QRegularExpression>
#include <stdexcept>

using namespace platform;

namespace {
const QRegularExpression kGuid("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");
}

class Utilities : public FolderTest { };

TEST_F(Utilities, GuidsAndTemporaryNames)
{
    const QString a = newGuidString(), b = newGuidString();
    EXPECT_TRUE(kGuid.match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, b);

    const QString n1 = buildTempFileName(dir.path(), "Column");
    const QString n2 = buildTempFileName(dir.path() + "/", "Column");
    EXPECT_NE(n1, n2);
    EXPECT_TRUE(n1.startsWith(dir.path() + "/Column_{"));
    EXPECT_TRUE(n2.startsWith(dir.path() + "/Column_{")); // one delimiter, not two
    // Skipping the folder and the 8 characters of "/Column_", then chopping ".tmp", leaves just
    // the braced GUID.
    EXPECT_TRUE(kGuid.match(n1.mid(dir.path().size() + 8).chopped(4)).hasMatch());
    EXPECT_TRUE(n1.endsWith(".tmp"));
    // Building names creates no files.
    EXPECT_TRUE(entries().isEmpty());

    const QString made = createProgramTempFile(dir.path());
    ASSERT_TRUE(made.startsWith(dir.path() + "/CorvellumTempFile_{"));
    EXPECT_EQ(QFileInfo(made).size(), 0);
    EXPECT_TRUE(fileExists(made));

    // With creation failing, createTempFile returns the text ERROR instead of a name, as it also
    // does for a folder that does not exist.
    injectFileFault(FileOp::Create, "*.tmp");
    EXPECT_EQ(createTempFile(dir.path(), "OutText"), "ERROR");
    EXPECT_EQ(createTempFile(dir.path() + "/missing", "OutText"), "ERROR");
}

TEST_F(Utilities, Md5OfTheFileBytesInLowerCase)
{
    put("abc", "abc");
    put("empty", "");
    EXPECT_EQ(fileMd5Hex(path("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(fileMd5Hex(path("empty")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_THROW(fileMd5Hex(path("missing")), std::runtime_error);
    EXPECT_THROW(fileMd5Hex(dir.path()), std::runtime_error);
    injectFileFault(FileOp::Read, "abc");
    EXPECT_THROW(fileMd5Hex(path("abc")), std::runtime_error);
}

TEST_F(Utilities, FileDateTimeCountsDaysSince1899AndSeesChanges)
{
    EXPECT_EQ(fileDateTime(path("missing")), -1);
    put("x", "1");
    QFile file(path("x"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 1, 2), QTime(12, 0)), QFileDevice::FileModificationTime));
    // 45293 whole days, plus .5 for the noon time of day.
    EXPECT_DOUBLE_EQ(fileDateTime(path("x")), 45293.5);
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 1, 2), QTime(12, 0, 0, 1)), QFileDevice::FileModificationTime));
    file.close();
    const double before = fileDateTime(path("x"));
    EXPECT_NE(before, 45293.5); // a millisecond is enough
    put("x", "2");
    EXPECT_NE(fileDateTime(path("x")), before);
}

TEST_F(Utilities, FolderWriteTestNamesTheFailingStepAndLeavesNoFile)
{
    struct Case {
        FileOp op;
        uint8_t code;
    };
    // Each case fails one step of the write test once, on its temporary file. The result code
    // names the step, from 1 for creation to 5 for removal, and no file may remain.
    const Case cases[]
        = {{FileOp::Create, 1}, {FileOp::Attribute, 2}, {FileOp::Write, 3}, {FileOp::Read, 4}, {FileOp::Remove, 5}};
    EXPECT_EQ(testFolderWriteAccess(dir.path()), 0);
    for (const auto& c : cases) {
        injectFileFault(c.op, "CorvellumTempFile_*", 1);
        EXPECT_EQ(testFolderWriteAccess(dir.path()), c.code);
        EXPECT_TRUE(entries().isEmpty()) << int(c.code);
        clearFileFaults();
    }
    EXPECT_EQ(testFolderWriteAccess(dir.path() + "/"), 0);
    // A missing folder fails at the first step.
    EXPECT_EQ(testFolderWriteAccess(dir.path() + "/missing"), 1);
    EXPECT_TRUE(entries().isEmpty());
}
