#include "ProgramCopy.h"

#include <algorithm>
#include <csignal>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QDebug>
#include <QThread>

namespace e2e {

QString fakeTimeLibrary()
{
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1",
             "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1", "/usr/lib/faketime/libfaketimeMT.so.1"}) {
        if (QFile::exists(QString::fromLatin1(path)))
            return QString::fromLatin1(path);
    }
    return QString();
}

namespace {

    bool copyTree(const QString& from, const QString& to)
    {
        if (!QDir().mkpath(to))
            return false;
        QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        while (it.hasNext()) {
            const QFileInfo entry(it.next());
            const QString target = to + QLatin1Char('/') + entry.fileName();
            if (entry.isSymLink()) {
                if (!QFile::link(entry.symLinkTarget(), target))
                    return false;
            } else if (entry.isDir()) {
                if (!copyTree(entry.filePath(), target))
                    return false;
            } else if (!QFile::copy(entry.filePath(), target)) { // keeps the permissions
                return false;
            }
        }
        return true;
    }

    // The exit code once the process has ended; -1 when it crashed or had to be killed after timeoutMs.
    int exitCodeWithin(QProcess* process, int timeoutMs)
    {
        if (process->state() != QProcess::NotRunning && !process->waitForFinished(timeoutMs)) {
            process->kill();
            process->waitForFinished(5000);
            return -1;
        }
        return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    }

} // namespace

ProgramCopy::ProgramCopy(const XDisplay& display)
    : display_(display)
{
    ok_ = root_.isValid() && copyTree(QStringLiteral(CV_DIST_DIR), folder())
        && QFile::exists(folder() + QStringLiteral("/cv")) && QDir().mkpath(runtimeDir())
        && QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

ProgramCopy::~ProgramCopy()
{
    for (auto& p : processes_) {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
    // A copy that the program started itself (its restart after a recovery) is no child of this one.
    for (const qint64 pid : runningProcesses())
        ::kill(pid_t(pid), SIGKILL);
}

QString ProgramCopy::folder() const
{
    return root_.path() + QStringLiteral("/Corvellum");
}

QString ProgramCopy::runtimeDir() const
{
    return root_.path() + QStringLiteral("/runtime");
}

QString ProgramCopy::stateDir() const
{
    return root_.path() + QStringLiteral("/state");
}

QString ProgramCopy::newLogin(const QString& name) const
{
    const QString session = runtimeDir() + u'/' + name;
    const bool made = QDir().mkpath(session)
        && QFile::setPermissions(session, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return made ? session : QString();
}

QString ProgramCopy::startedMark() const
{
    return root_.path() + QStringLiteral("/started");
}

bool ProgramCopy::waitForStarted(int timeoutMs) const
{
    if (!waitUntil([this] { return QFileInfo::exists(startedMark()); }, timeoutMs))
        return false;
    if (clockOnceStarted_.isEmpty())
        return true;
    const bool set = setFakeTime(clockOnceStarted_);
    clockOnceStarted_.clear();
    return set;
}

QString ProgramCopy::clockFile() const
{
    return root_.path() + QStringLiteral("/clock");
}

bool ProgramCopy::setFakeTime(const QByteArray& fakeTime) const
{
    // Replaced whole: libfaketime must never read half a line.
    QSaveFile file(clockFile());
    return file.open(QIODevice::WriteOnly) && file.write(fakeTime + '\n') == fakeTime.size() + 1 && file.commit();
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool waitForFileText(const QString& path, const QByteArray& text, int timeoutMs, bool present)
{
    return waitUntil([&] { return bytesOf(path).contains(text) == present; }, timeoutMs);
}

QProcessEnvironment ProgramCopy::environment(const QString& sessionDir) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("DISPLAY"), display_.name());
    const QString login = sessionDir.isEmpty() ? runtimeDir() : sessionDir;
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), login);
    // The session bus where a desktop login has it, which no test starts: Qt's accessibility asks for the
    // bus as the window is built, and without an address libdbus would fork a dbus-launch from its thread.
    // Under the sanitizer that child can hang before its exec on an allocator lock another thread held at
    // the fork, and the start with it. The program finds no bus either way.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
        QStringLiteral("unix:path=") + login + QStringLiteral("/bus"));
    // Kept across the copy's logins, as the user's own state folder is; never the real one.
    env.insert(QStringLiteral("XDG_STATE_HOME"), stateDir());
    env.insert(QStringLiteral("CV_STARTED_FILE"), startedMark());
    return env;
}

QProcess* ProgramCopy::start(const QStringList& arguments, const QString& sessionDir)
{
    QFile::remove(startedMark());
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment(sessionDir));
    process->setWorkingDirectory(root_.path());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    endWithThisProgram(*process);
    if (!QFile::exists(folder() + QStringLiteral("/User.xml")))
        firstStarts_.push_back(process.get());
    process->start(folder() + QStringLiteral("/cv"), arguments);
    process->waitForStarted(kStartLimitMs);
    processes_.push_back(std::move(process));
    return processes_.back().get();
}

QProcess* ProgramCopy::startAtFakeTime(const QByteArray& fakeTime)
{
    const QString library = fakeTimeLibrary();
    if (library.isEmpty())
        return nullptr;
    // The time without its "@" stands still.
    if (!setFakeTime(fakeTime.startsWith('@') ? fakeTime.mid(1) : fakeTime))
        return nullptr;
    clockOnceStarted_ = fakeTime;
    const ScopedEnvironment preload("LD_PRELOAD", library);
    // Read again every second, so that the test can set the clock while the program runs.
    const ScopedEnvironment clock("FAKETIME_TIMESTAMP_FILE", clockFile());
    const ScopedEnvironment reread("FAKETIME_CACHE_DURATION", QStringLiteral("1"));
    // The program's timers keep the real monotonic clock, so they run while the wall clock stands.
    const ScopedEnvironment timers("FAKETIME_DONT_FAKE_MONOTONIC", QStringLiteral("1"));
    // File times stay the real ones: libfaketime shifts them by the clock's offset, which changes when the
    // standing clock starts to run, and the program would take its own unchanged files for changed ones.
    const ScopedEnvironment stat("NO_FAKE_STAT", QStringLiteral("1"));
    return start();
}

int ProgramCopy::runToEnd(const QStringList& arguments, int timeoutMs)
{
    return exitCodeWithin(start(arguments), timeoutMs);
}

QString ProgramCopy::waitForMainWindow(QProcess* process, const QString& title, int timeoutMs) const
{
    if (process->state() != QProcess::Running)
        return QString();
    // The welcome box comes before a minimized start shows its window at all.
    const bool firstStart = std::find(firstStarts_.begin(), firstStarts_.end(), process) != firstStarts_.end();
    if (firstStart && closeWelcomeAutomatically && !closeWelcomeBox(process, timeoutMs))
        qWarning().noquote() << "the welcome box of the first start did not close;" << whatRuns(process);
    const QString window = display_.waitForWindow(process->processId(), title, timeoutMs);
    if (window.isEmpty())
        qWarning().noquote() << "no window titled" << title << "appeared;" << whatRuns(process);
    return window;
}

QString ProgramCopy::waitForStartedWindow(QProcess* process, const QString& title) const
{
    const QString window = process ? waitForMainWindow(process, title) : QString();
    if (window.isEmpty())
        return QString();
    display_.waitForMapped(window, true);
    return waitForStarted() ? window : QString();
}

QList<qint64> ProgramCopy::runningProcesses() const
{
    QList<qint64> pids;
    const QString program = QFileInfo(folder() + QStringLiteral("/cv")).canonicalFilePath();
    if (program.isEmpty())
        return pids;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (number && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() == program)
            pids << pid;
    }
    return pids;
}

QString ProgramCopy::whatRuns(QProcess* process) const
{
    // QProcess learns of an end only while it waits.
    if (process->state() == QProcess::NotRunning || process->waitForFinished(0))
        return QStringLiteral("the program ended with code %1").arg(process->exitCode());
    QStringList titles;
    const std::optional<QString> ids = runTool(QStringLiteral("xdotool"),
        {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--pid"),
            QString::number(process->processId())},
        display_.name());
    for (const QString& id : ids.value_or(QString()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const std::optional<QString> name
            = runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id.trimmed()}, display_.name());
        titles << QLatin1Char('"') + name.value_or(QString()).trimmed() + QLatin1Char('"');
    }
    return QStringLiteral("the program runs with the windows %1").arg(titles.join(QStringLiteral(", ")));
}

bool ProgramCopy::closeWelcomeBox(QProcess* process, int timeoutMs) const
{
    // There may be no window manager to give the box the keyboard, and the program may still move the
    // focus to its main window after the box shows: the box gets the keyboard and Enter again while it
    // shows. The main window is blocked by the box meanwhile and drops a stray Enter. Qt may replace the
    // box's native window before it maps it, so only a shown one counts: once Enter has gone to it and
    // none shows any more, the box has closed.
    const QString title = QStringLiteral("Welcome to Corvellum");
    QString typedTo;
    bool closed = false;
    waitUntil(
        [&] {
            if (process->state() != QProcess::Running)
                return true;
            const QString box = display_.shownWindow(process->processId(), title);
            // A search can miss a window that shows: the box typed to must be gone too.
            if (box.isEmpty())
                return closed = !typedTo.isEmpty() && !display_.isMapped(typedTo);
            if (display_.focusAndType(box, {QStringLiteral("Return")}))
                typedTo = box;
            // Time to take the key before it is sent again; a loaded machine may need more, and the box
            // drops a second Enter once it has closed.
            display_.waitForMapped(box, false, 5000);
            return false;
        },
        timeoutMs);
    return closed;
}

QString ProgramCopy::waitForWindowOverWelcomeBox(QProcess* process, const QString& title)
{
    const QString window = display_.waitForWindow(process->processId(), title);
    if (window.isEmpty() || !display_.waitForFocus(window) || !closeWelcomeBox(process))
        return QString();
    // The main window waits no more for the box.
    firstStarts_.erase(std::remove(firstStarts_.begin(), firstStarts_.end(), process), firstStarts_.end());
    return window;
}

int ProgramCopy::close(QProcess* process, const QString& windowId, int timeoutMs)
{
    if (process->state() != QProcess::NotRunning)
        display_.requestClose(windowId);
    // A program that does not end shows a question, or hangs: the failure says which before it is killed.
    if (process->state() != QProcess::NotRunning && !process->waitForFinished(timeoutMs))
        qWarning().noquote() << "the program did not end after the close request;" << whatRuns(process);
    else if (process->exitStatus() == QProcess::CrashExit)
        qWarning().noquote() << "the program crashed on closing";
    return exitCodeWithin(process, 0);
}

} // namespace e2e
