#pragma once
// A private copy of the built program folder, started as the user would start it: its own temporary
// folder, its own runtime folder (so single-instance checks of parallel tests never meet), the X server
// of the given display and no offscreen platform.
#include "XDisplay.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace e2e {

// A test on a private X server of its own, so no other test's window takes the focus while it types.
struct PrivateDisplayTest : ::testing::Test {
    std::unique_ptr<XDisplay> display;
    // Set before SetUp: the server runs a window manager, as a user's desktop does.
    bool withWindowManager = false;

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "DISPLAY is not set; end-to-end tests run under xvfb-run (scripts/test.sh)";
        QString whyNot;
        display = withWindowManager ? XDisplay::privateWithWindowManager(&whyNot) : XDisplay::privateServer(&whyNot);
        ASSERT_TRUE(display) << whyNot.toStdString();
    }
};

// The whole file; empty when it cannot be read.
QByteArray bytesOf(const QString& path);
// Waits until the file holds the text (with present false: until it no longer holds it).
bool waitForFileText(const QString& path, const QByteArray& text, int timeoutMs = kStartLimitMs, bool present = true);

// Sets an environment variable for the programs started meanwhile; its earlier value comes back after.
struct ScopedEnvironment {
    QByteArray name;
    std::optional<QByteArray> before;
    ScopedEnvironment(const char* n, const QString& value)
        : name(n)
        , before(qEnvironmentVariableIsSet(n) ? std::optional<QByteArray>(qgetenv(n)) : std::nullopt)
    {
        qputenv(n, value.toUtf8());
    }
    ~ScopedEnvironment()
    {
        if (before)
            qputenv(name.constData(), *before);
        else
            qunsetenv(name.constData());
    }
};

// libfaketime's preload library, or empty when the faketime package is missing.
QString fakeTimeLibrary();

class ProgramCopy {
public:
    explicit ProgramCopy(const XDisplay& display);
    ~ProgramCopy(); // ends every copy still running

    bool valid() const { return ok_; }
    QString folder() const;     // the program folder, with cv and System/
    QString runtimeDir() const; // XDG_RUNTIME_DIR of every start, mode 0700
    QString stateDir() const;   // XDG_STATE_HOME of every start, kept across its logins
    // The runtime folder of another login of the same user (runtimeDir()/name, made if missing), for
    // start(); empty when it cannot be made.
    QString newLogin(const QString& name) const;
    // The program writes this file when its start has finished; start() removes it first.
    QString startedMark() const;
    // Once the start has finished, a clock that startAtFakeTime holds runs from the time it was given.
    bool waitForStarted(int timeoutMs = kStartLimitMs) const;

    // Starts cv with the arguments; the ProgramCopy owns the process. sessionDir: the runtime folder of
    // another session (another user on the same data folder), so that this start is a copy of its own.
    QProcess* start(const QStringList& arguments = {}, const QString& sessionDir = {});
    // Starts cv with its wall clock set by libfaketime; only the program gets the clock. fakeTime in its
    // FAKETIME form: "@2027-03-01 09:59:00" runs on from there, "2027-03-01 09:59:00" stands still. Either
    // stands still until the start has finished (waitForStarted), so that a slow start cannot use up the
    // time before the moment a test waits for. Null when libfaketime is missing.
    QProcess* startAtFakeTime(const QByteArray& fakeTime);
    // Sets the wall clock of the program started by startAtFakeTime to fakeTime (in the same form); the
    // program reads it within a second. Its timers run on meanwhile.
    bool setFakeTime(const QByteArray& fakeTime) const;
    // Starts cv and waits for it to end: its exit code, or -1 when it crashed or did not end in time.
    int runToEnd(const QStringList& arguments, int timeoutMs = kStartLimitMs);

    // The main window of a started process. On the first start of the copy (no User.xml yet) the welcome
    // box comes first; it is closed with Enter here unless closeWelcomeAutomatically is off.
    QString waitForMainWindow(QProcess* process, const QString& title, int timeoutMs = kStartLimitMs) const;
    // The main window once the start has finished (the window shown and the start's mark written); empty
    // when the process is null or no window came.
    QString waitForStartedWindow(QProcess* process, const QString& title) const;
    // The processes that run this copy's cv now, also those it started itself (a restart after a recovery).
    QList<qint64> runningProcesses() const;
    // For a failure's message: whether the program still runs, and the titles of its windows.
    QString whatRuns(QProcess* process) const;
    bool closeWelcomeAutomatically = true;
    // Waits for the welcome box of the process and closes it with Enter; false when none came or it stayed.
    bool closeWelcomeBox(QProcess* process, int timeoutMs = kStartLimitMs) const;
    // An alarm raised at once (a missed one) comes while a first start's welcome box shows and takes the
    // keyboard from it, so an Enter meant for the box could close the alarm instead: the window titled
    // title once it holds the keyboard, with the box closed after it; empty when either did not happen.
    QString waitForWindowOverWelcomeBox(QProcess* process, const QString& title);
    // Sends the close request to the window and waits for the process to end; kills it when it has not
    // ended after timeoutMs (a safety limit: saves wait for the disk, which a loaded machine makes slow).
    // Returns the exit code, or -1 when it had to be killed or crashed.
    int close(QProcess* process, const QString& windowId, int timeoutMs = kStartLimitMs);

    const XDisplay& display() const { return display_; }

private:
    QProcessEnvironment environment(const QString& sessionDir = {}) const;
    QString clockFile() const;

    const XDisplay& display_;
    QTemporaryDir root_;
    bool ok_ = false;
    std::vector<std::unique_ptr<QProcess>> processes_;
    std::vector<const QProcess*> firstStarts_;
    // The clock that startAtFakeTime gave, set once the start has finished.
    mutable QByteArray clockOnceStarted_;
};

} // namespace e2e
