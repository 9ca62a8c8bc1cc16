// A test program that a time limit kills (or that crashes) runs no destructor; the programs and the X
// server it started must end with it all the same, or they run on for good beside the next tests.
#include "ProgramCopy.h"
#include "TypingSession.h"

#include "platform/ProcessIdentity.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using e2e::bytesOf;

constexpr const char* kRoleVariable = "CV_E2E_KILLED_TEST_NOTES";

QByteArray identityLine(qint64 pid)
{
    const std::optional<platform::ProcessIdentity> id = platform::runningProcess(pid);
    return id ? QByteArray::number(id->pid) + ' ' + QByteArray::number(id->startTicks) + '\n' : QByteArray();
}

bool stillRuns(const QByteArray& line)
{
    const QList<QByteArray> fields = line.trimmed().split(' ');
    const std::optional<platform::ProcessIdentity> now = platform::runningProcess(fields.value(0).toLongLong());
    return now && now->startTicks == fields.value(1).toULongLong();
}

TEST(KilledTestEndToEnd, TheProgramAndTheServerOfAKilledTestEndWithIt)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "DISPLAY is not set; end-to-end tests run under xvfb-run (scripts/test.sh)";
    const QString notes = qEnvironmentVariable(kRoleVariable);
    if (!notes.isEmpty()) {
        // The test that is killed: it starts the program on a server of its own, notes both and dies.
        QString whyNot;
        const std::unique_ptr<e2e::XDisplay> display = e2e::XDisplay::privateServer(&whyNot);
        ASSERT_TRUE(display) << whyNot.toStdString();
        e2e::ProgramCopy copy(*display);
        ASSERT_TRUE(copy.valid());
        QProcess* cv = copy.start();
        ASSERT_FALSE(copy.waitForMainWindow(cv, e2e::kMainWindowTitle).isEmpty());
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(identityLine(cv->processId()) + identityLine(display->serverProcessId()));
        file.close();
        std::raise(SIGKILL);
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess killedTest;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kRoleVariable), dir.filePath(QStringLiteral("started")));
    killedTest.setProcessEnvironment(environment);
    killedTest.setProcessChannelMode(QProcess::ForwardedChannels);
    e2e::endWithThisProgram(killedTest);
    killedTest.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=KilledTestEndToEnd.TheProgramAndTheServerOfAKilledTestEndWithIt")});
    ASSERT_TRUE(killedTest.waitForFinished(2 * e2e::kStartLimitMs));
    ASSERT_EQ(killedTest.exitStatus(), QProcess::CrashExit);
    const QList<QByteArray> started = bytesOf(dir.filePath(QStringLiteral("started"))).split('\n');
    ASSERT_GE(started.size(), 2);
    for (const QByteArray& line : {started[0], started[1]}) {
        ASSERT_FALSE(line.isEmpty());
        EXPECT_TRUE(e2e::waitUntil([&] { return !stillRuns(line); })) << line.constData();
    }
}

} // namespace
