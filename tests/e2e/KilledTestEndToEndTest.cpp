// However a test ends, what it started ends with it. A test program that a time limit kills (or that
// crashes) runs no destructor; the programs and the X server it started must end with it all the same,
// or they run on for good beside the next tests. A test that fails an assertion or throws ends its
// programs itself, with whatever they started in turn: a program that hangs at its start beside a copy of
// itself that its fork left waiting on a lock leaves that copy behind unless the whole group ends.
#include "ProgramCopy.h"
#include "TypingSession.h"

#include "platform/ProcessIdentity.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using e2e::bytesOf;

constexpr const char* kRoleVariable = "CV_E2E_KILLED_TEST_NOTES";
// "<how the test ends> <notes file>" for the test that ends; see kEndings.
constexpr const char* kEndingVariable = "CV_E2E_ENDED_TEST";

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

// The test program itself again, running only the test named, with the variable set; it has ended when
// this returns (its output goes to output).
QProcess::ExitStatus runThisTestAlone(const char* test, const char* variable, const QString& value, QByteArray* output)
{
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(variable), value);
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    e2e::endWithThisProgram(run);
    run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + QLatin1String(test)});
    const bool ended = run.waitForFinished(2 * e2e::kStartLimitMs);
    *output = run.readAll();
    EXPECT_TRUE(ended) << output->constData();
    return run.exitStatus();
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
    QByteArray output;
    EXPECT_EQ(runThisTestAlone("KilledTestEndToEnd.TheProgramAndTheServerOfAKilledTestEndWithIt", kRoleVariable,
                  dir.filePath(QStringLiteral("started")), &output),
        QProcess::CrashExit)
        << output.constData();
    const QList<QByteArray> started = bytesOf(dir.filePath(QStringLiteral("started"))).split('\n');
    ASSERT_GE(started.size(), 2) << output.constData();
    for (const QByteArray& line : {started[0], started[1]}) {
        ASSERT_FALSE(line.isEmpty());
        EXPECT_TRUE(e2e::waitUntil([&] { return !stillRuns(line); })) << line.constData();
    }
}

// Notes, once the test has ended (its fixture and locals gone), which of the processes it noted still run.
class NoteWhatStillRuns : public ::testing::EmptyTestEventListener {
public:
    explicit NoteWhatStillRuns(QString notes)
        : notes_(std::move(notes))
    {
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        QByteArray running;
        for (const QByteArray& line : bytesOf(notes_).split('\n'))
            if (!line.isEmpty() && stillRuns(line))
                running += "running " + line + '\n';
        QFile file(notes_);
        if (file.open(QIODevice::Append))
            file.write(running + "test ended\n");
    }

private:
    QString notes_;
};

struct Ending {
    const char* how;
    QProcess::ExitStatus testProgram; // how the test program ends
};

const Ending kEndings[] = {
    {"assertion", QProcess::NormalExit}, // the test program reports the failure and ends
    {"exception", QProcess::NormalExit}, // Google Test reports it as a failure
    {"kill", QProcess::CrashExit},       // a time limit, or a crash
};

TEST(EndedTestEndToEnd, WhatAFailedTestStartedEndsWithTheTest)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "DISPLAY is not set; end-to-end tests run under xvfb-run (scripts/test.sh)";
    const QStringList role = qEnvironmentVariable(kEndingVariable).split(u' ', Qt::SkipEmptyParts);
    if (role.size() == 2) {
        // The test that fails while its program hangs at its start beside a process it started: it notes
        // the program, that process and its X server, and ends as the role says.
        const QString notes = role[1];
        ::testing::UnitTest::GetInstance()->listeners().Append(new NoteWhatStillRuns(notes));
        QString whyNot;
        const std::unique_ptr<e2e::XDisplay> display = e2e::XDisplay::privateServer(&whyNot);
        ASSERT_TRUE(display) << whyNot.toStdString();
        e2e::ProgramCopy copy(*display);
        ASSERT_TRUE(copy.valid());
        const QString program = copy.folder() + QStringLiteral("/cv");
        QFile::remove(program);
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n"
                     "sleep 3600 &\n"
                     "echo \"$$ $!\" > \"$CV_STARTED_FILE\"\n"
                     "wait\n");
        script.close();
        ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        copy.start();
        ASSERT_TRUE(e2e::waitForFileText(copy.startedMark(), "\n"));
        QByteArray noted;
        for (const QByteArray& pid : bytesOf(copy.startedMark()).trimmed().split(' '))
            noted += identityLine(pid.toLongLong());
        noted += identityLine(display->serverProcessId());
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(noted);
        file.close();
        if (role[0] == u"assertion")
            FAIL() << "the test fails while its program runs";
        if (role[0] == u"exception")
            throw std::runtime_error("the test throws while its program runs");
        std::raise(SIGKILL);
    }

    for (const Ending& ending : kEndings) {
        SCOPED_TRACE(ending.how);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString notes = dir.filePath(QStringLiteral("notes"));
        QByteArray output;
        EXPECT_EQ(runThisTestAlone("EndedTestEndToEnd.WhatAFailedTestStartedEndsWithTheTest", kEndingVariable,
                      QLatin1String(ending.how) + u' ' + notes, &output),
            ending.testProgram)
            << output.constData();
        const QList<QByteArray> lines = bytesOf(notes).split('\n');
        const QList<QByteArray> noted = lines.mid(0, 3);
        ASSERT_EQ(noted.size(), 3) << output.constData();
        for (const QByteArray& line : noted) {
            ASSERT_FALSE(line.isEmpty()) << output.constData();
            EXPECT_TRUE(e2e::waitUntil([&] { return !stillRuns(line); })) << line.constData();
        }
        // Ended by the test itself, before its program ended.
        if (ending.testProgram == QProcess::NormalExit) {
            EXPECT_EQ(lines.mid(3).join('\n').toStdString(), "test ended\n") << output.constData();
        }
    }
}

} // namespace
