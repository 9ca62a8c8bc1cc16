// The environment seams that tests of the real program use: faults and a launch record for a whole process.
#include "platform/FileFaults.h"
#include "shared/GeneralHelperLibrary.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

// Runs only as the child process started by the test below, which sets CV_SHELL_RECORD; a normal
// run skips it.
TEST(ChildSeams, FromEnvironment)
{
    if (qEnvironmentVariableIsEmpty("CV_SHELL_RECORD"))
        GTEST_SKIP() << "runs as the child of ProcessSeams.EnvironmentConfiguresFaultsAndLaunchRecord";
    // "read" in lower case still selects the Read operation, and the fault has no count, so both
    // reads hit.
    EXPECT_TRUE(fileFaultHits(FileOp::Read, "/data/User.xml"));
    EXPECT_TRUE(fileFaultHits(FileOp::Read, "/data/User.xml"));
    EXPECT_TRUE(fileFaultHits(FileOp::Write, "/data/Column2.xml"));
    EXPECT_TRUE(fileFaultHits(FileOp::Write, "/data/Column3.xml"));
    EXPECT_FALSE(fileFaultHits(FileOp::Write, "/data/Column3.xml")); // count of 2 used up
    EXPECT_FALSE(fileFaultHits(FileOp::Remove, "/data/x"));          // the malformed items are ignored
    openWithShell("www.example.org");
    openWithShell("mailto:a@b.org");
}

TEST(ProcessSeams, EnvironmentConfiguresFaultsAndLaunchRecord)
{
    QTemporaryDir dir;
    const QString record = dir.filePath("launches.txt");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CV_SHELL_RECORD", record);
    // Items are separated by semicolons, and a space after a semicolon is allowed. The last four
    // items give the child no Remove fault to hit.
    env.insert("CV_FILE_FAULTS", "read:User.xml; Write:Column?.xml:2;Remove;Remove:x:0;Bogus:x;Remove::1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ChildSeams.*"});
    // The child gets at most 30 seconds; its output is printed only if it exits with a failure
    // code.
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "url\thttp://www.example.org\nurl\tmailto:a@b.org\n");
}
