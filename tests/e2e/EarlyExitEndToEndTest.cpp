// Starts that end before the window shows, repeated while the skin's read-ahead worker is held until the
// process ends: each run ends with the program's exit code, never by a signal.
#include "ProgramCopy.h"

#include "common/OldDatabaseFixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using e2e::bytesOf;
using e2e::ScopedEnvironment;

// Runs per case; every run must end normally with exit code 0 and begin with the expected box, so
// one bad ending in any of the twenty fails the case.
constexpr int kRuns = 20;

// One way to end a start early: answers goes to CV_MESSAGE_ANSWERS as one comma-separated string,
// firstBox must begin each run's recorded boxes, and prepare puts the cause into the data folder
// once, before the first run.
struct EarlyExit {
    const char* name;
    const char* answers;
    const char* firstBox; // the box the run ends after
    bool (*prepare)(const QString& folder);
};

// Stops with false at the first file that cannot be copied, for example one whose name already
// exists in the folder, since QFile::copy does not overwrite.
bool copyOldDatabase(const QString& folder)
{
    for (const QString& name : QDir(oldDatabaseFixture()).entryList(QDir::Files))
        if (!QFile::copy(oldDatabaseFixture() + name, folder + name))
            return false;
    return true;
}

// An XML start whose elements never close, so loading User.xml reports it as damaged.
bool damageUserFile(const QString& folder)
{
    QFile file(folder + "User.xml");
    return file.open(QIODevice::WriteOnly)
        && file.write("<?xml version=\"1.0\"?>\r\n<CorvellumUser>\r\n<Layout>\r\n") > 0;
}

// True only if mkfifo made the named pipe.
bool pipeAsUserFile(const QString& folder)
{
    return ::mkfifo(QFile::encodeName(folder + "User.xml").constData(), 0600) == 0;
}

// A symbolic link to gone.xml, which is never created, so User.xml dangles.
bool brokenLinkAsUserFile(const QString& folder)
{
    return QFile::link(folder + "gone.xml", folder + "User.xml");
}

const EarlyExit kEarlyExits[] = {
    {"OlderDatabaseDeclined", "No,OK", "No\tA database of an older Corvellum Version was found!", copyOldDatabase},
    {"RepairOfUserFileDeclined", "OK,OK,No,No", "OK\tLoad Error! File damaged:", damageUserFile},
    {"PipeInPlaceOfUserFile", "OK", "OK\tLoad Error! ", pipeAsUserFile},
    {"BrokenLinkInPlaceOfUserFile", "OK", "OK\tLoad Error! ", brokenLinkAsUserFile},
};

void PrintTo(const EarlyExit& exit, std::ostream* out)
{
    *out << exit.name;
}

struct EarlyExitEndToEnd : e2e::PrivateDisplayTest, ::testing::WithParamInterface<EarlyExit> { };

} // namespace

TEST_P(EarlyExitEndToEnd, EndsWithAnExitCodeWhileTheSkinWorkerIsStillBusy)
{
    const EarlyExit& exit = GetParam();
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    const QString folder = copy.folder() + u'/';
    ASSERT_TRUE(exit.prepare(folder));
    // QDir::System is needed so the pipe and the dangling link are listed too.
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);

    const QString record = copy.runtimeDir() + QStringLiteral("/boxes.txt");
    const ScopedEnvironment recordBoxes("CV_MESSAGE_RECORD", record);
    const ScopedEnvironment answers("CV_MESSAGE_ANSWERS", QString::fromLatin1(exit.answers));
    const ScopedEnvironment held("CV_HOLD_SKIN_WORKER", QStringLiteral("1"));
    QStringList endings;
    for (int run = 0; run < kRuns; ++run) {
        // Each run's prefix check must read only that run's boxes.
        QFile::remove(record);
        QProcess* cv = copy.start();
        ASSERT_TRUE(cv->waitForFinished(120000)) << "run " << run << ": " << copy.whatRuns(cv).toStdString();
        // Collected rather than asserted, so all runs go on and the message lists every bad one,
        // such as "run 3: exit code 1".
        if (cv->exitStatus() != QProcess::NormalExit || cv->exitCode() != 0)
            endings << QStringLiteral("run %1: %2 %3")
                           .arg(run)
                           .arg(cv->exitStatus() == QProcess::NormalExit ? "exit code" : "crashed, exit value")
                           .arg(cv->exitCode());
        ASSERT_TRUE(QString::fromUtf8(bytesOf(record)).startsWith(QString::fromUtf8(exit.firstBox)))
            << "run " << run << ": " << bytesOf(record).constData();
    }
    EXPECT_TRUE(endings.isEmpty()) << endings.join(u'\n').toStdString();
    // Nothing was written on the way out.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);
}

// Each case's test name ends in its name, e.g. PipeInPlaceOfUserFile.
INSTANTIATE_TEST_SUITE_P(Starts, EarlyExitEndToEnd, ::testing::ValuesIn(kEarlyExits),
    [](const ::testing::TestParamInfo<EarlyExit>& info) { return std::string(info.param.name); });
