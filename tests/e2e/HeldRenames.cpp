#include "HeldRenames.h"

#include "ProgramCopy.h"
#include "XDisplay.h"

namespace e2e {

HeldRenames::HeldRenames(qint64 pid, const QString& calls, const QString& path)
{
    if (!toolInstalled(QStringLiteral("strace"))) {
        whyNot_ = QStringLiteral("strace is not installed");
        return;
    }
    endWithThisProgram(strace_);
    // Held for an hour at the entry of the call, longer than any test. strace writes the call's name and
    // arguments to its output as the call enters, and the result only once it has run.
    QStringList arguments{QStringLiteral("-p"), QString::number(pid), QStringLiteral("-e"),
        QStringLiteral("trace=") + calls, QStringLiteral("-e"), QStringLiteral("signal=none"), QStringLiteral("-e"),
        QStringLiteral("inject=%1:delay_enter=3600s").arg(calls), QStringLiteral("-o"),
        dir_.filePath(QStringLiteral("calls"))};
    if (!path.isEmpty())
        arguments << QStringLiteral("-P") << path; // the calls on other files are neither held nor written
    strace_.start(QStringLiteral("strace"), arguments);
    // strace says so on its standard error once the process is stopped under it.
    QByteArray said;
    waitUntil(
        [&] {
            strace_.waitForReadyRead(100);
            said += strace_.readAllStandardError();
            return said.contains("attached") || strace_.state() == QProcess::NotRunning;
        },
        kStartLimitMs, 0);
    attached_ = said.contains("attached") && strace_.state() == QProcess::Running;
    if (!attached_)
        whyNot_ = QStringLiteral("strace did not attach: ") + QString::fromLocal8Bit(said);
}

HeldRenames::~HeldRenames()
{
    release();
}

QString HeldRenames::heldCall() const
{
    return QString::fromLocal8Bit(bytesOf(dir_.filePath(QStringLiteral("calls")))).trimmed();
}

bool HeldRenames::waitUntilHeld(int timeoutMs) const
{
    return attached_ && waitUntil([&] { return heldCall().contains(u'('); }, timeoutMs);
}

void HeldRenames::release()
{
    if (strace_.state() == QProcess::NotRunning)
        return;
    strace_.terminate(); // strace detaches on SIGTERM and lets the held call run
    if (!strace_.waitForFinished(kStartLimitMs)) {
        strace_.kill();
        strace_.waitForFinished();
    }
}

} // namespace e2e
