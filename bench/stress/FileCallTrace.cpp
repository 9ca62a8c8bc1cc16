/*
 * Runs strace against a running thread to log its rename and chmod calls, optionally killing it at
 * a chosen call, and reads the log back. kindOfCall sorts logged lines into lock-note renames,
 * lock chmods and others. aimAt turns a position in a logged list into the syscall and count that
 * attach passes to strace's inject option, so a traced run can choose the call at which a later
 * run is killed.
 */
#include "FileCallTrace.h"

#include "ProgramCopy.h"
#include "XDisplay.h"

#include <QFile>
#include <QRegularExpression>

namespace stress {

CallKind kindOfCall(const QString& line)
{
    // Matches a rename whose target is a hex-named file directly under corvellum/locks.
    static const QRegularExpression note(
        QStringLiteral(R"re(^rename\("[^"]*", "[^"]*/corvellum/locks/[0-9a-f]+"\))re"));
    // Matches a chmod, with an octal mode, of a ColumnN.xml or an NN-NN-Category.cvw file.
    static const QRegularExpression lock(
        QStringLiteral(R"re(^chmod\("[^"]*/(Column\d+\.xml|\d\d-\d\d-Category\.cvw)", 0[0-7]+\))re"));
    if (note.match(line).hasMatch())
        return CallKind::NOTE_WRITE;
    if (lock.match(line).hasMatch())
        return CallKind::LOCK_CHMOD;
    return CallKind::OTHER;
}

CallAim aimAt(const QStringList& calls, int index, const QStringList& lockFiles)
{
    const bool lock = kindOfCall(calls.value(index)) == CallKind::LOCK_CHMOD;
    // The syscall is the text before the first '(': `rename("a", "b") = 0` gives "rename".
    const QString syscall = calls.value(index).section(u'(', 0, 0);
    int nth = 0;
    // nth is 1-based and counts the aimed call itself. For calls [rename, chmod, rename] with
    // index 2 the result is ("rename", 2). For a lock chmod, only lock chmods are counted.
    for (int i = 0; i <= index && i < calls.size(); ++i)
        nth += (lock ? kindOfCall(calls[i]) == CallKind::LOCK_CHMOD : calls[i].section(u'(', 0, 0) == syscall) ? 1 : 0;
    return {syscall, nth, lock ? lockFiles : QStringList()};
}

FileCallTrace::FileCallTrace(const QString& logPath)
    : log_(logPath)
{
    e2e::endWithThisProgram(strace_);
}

FileCallTrace::~FileCallTrace()
{
    detach();
}

bool FileCallTrace::attach(qint64 pid, const std::optional<CallAim>& aim)
{
    if (!e2e::toolInstalled(QStringLiteral("strace")))
        return false;
    // Removed so that lines from an earlier attachment cannot be read back as this one's.
    QFile::remove(log_);
    // -qq drops strace's attach and exit messages, and signal=none keeps signals out of the log.
    // Only rename and chmod are traced.
    QStringList arguments = {QStringLiteral("-qq"), QStringLiteral("-o"), log_, QStringLiteral("-e"),
        QStringLiteral("trace=rename,chmod"), QStringLiteral("-e"), QStringLiteral("signal=none")};
    if (aim) {
        // when=N sends SIGKILL as the Nth matching call starts. -P limits both tracing and
        // counting to the given paths.
        arguments << QStringLiteral("-e")
                  << QStringLiteral("inject=%1:signal=KILL:when=%2").arg(aim->syscall).arg(aim->nth);
        for (const QString& path : aim->paths)
            arguments << QStringLiteral("-P") << path;
    }
    strace_.start(QStringLiteral("strace"), arguments << QStringLiteral("-p") << QString::number(pid));
    if (!strace_.waitForStarted())
        return false;
    // Attached once the kernel names a tracer for the thread.
    return e2e::waitUntil(
               [&] {
                   const QByteArray status = e2e::bytesOf(QStringLiteral("/proc/%1/status").arg(pid));
                   const qsizetype at = status.indexOf("TracerPid:");
                   // The wait also ends if strace stops, and the state check after it then makes
                   // the result false.
                   return strace_.state() != QProcess::Running
                       || (at >= 0 && status.mid(at + 10, 12).trimmed().split('\n').value(0) != "0");
               },
               e2e::kStartLimitMs, 5)
        && strace_.state() == QProcess::Running;
}

QStringList FileCallTrace::calls() const
{
    QStringList calls;
    for (const QString& line : QString::fromUtf8(e2e::bytesOf(log_)).split(u'\n', Qt::SkipEmptyParts)) {
        // Leaves out strace's own "+++ ... +++" and "--- ... ---" lines.
        if (!line.startsWith(u'+') && !line.startsWith(u'-'))
            calls << line;
    }
    return calls;
}

void FileCallTrace::detach()
{
    if (strace_.state() == QProcess::NotRunning)
        return;
    // A traced program that has ended ends its strace; one that runs goes on untraced on SIGTERM.
    if (strace_.waitForFinished(200))
        return;
    // Asks strace to stop, and kills it only if it has not ended within kStartLimitMs.
    strace_.terminate();
    if (!strace_.waitForFinished(e2e::kStartLimitMs)) {
        strace_.kill();
        strace_.waitForFinished();
    }
}

} // namespace stress
