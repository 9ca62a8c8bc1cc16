#include "platform/ProcessIdentity.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSysInfo>
#include <unistd.h>

namespace platform {

std::optional<ProcessIdentity> runningProcess(qint64 pid)
{
    if (pid <= 0)
        return std::nullopt;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // The command name in parentheses may hold blanks; the fields after it are counted from its end.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // A zombie has ended; only its parent has not collected its exit status yet.
    const QByteArray state = fields.value(0);
    if (state == "Z" || state == "X")
        return std::nullopt;
    constexpr int startTimeField = 22 - 3; // field 22 of proc(5), counted from field 3
    bool ok = false;
    const quint64 start = fields.value(startTimeField).toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return ProcessIdentity{pid, start};
}

ProcessIdentity currentProcess()
{
    return runningProcess(::getpid()).value_or(ProcessIdentity{::getpid(), 0});
}

BootIdentity currentBoot()
{
    BootIdentity boot;
    boot.machineId = QSysInfo::machineUniqueId().trimmed();
    boot.bootId = qgetenv("CV_BOOT_ID").trimmed();
    if (boot.bootId.isEmpty()) {
        QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        if (file.open(QIODevice::ReadOnly))
            boot.bootId = file.readAll().trimmed();
    }
    return boot;
}

bool processHasEnded(const ProcessIdentity& process, const BootIdentity& boot)
{
    const BootIdentity self = currentBoot();
    if (boot.bootId.isEmpty() || self.bootId.isEmpty())
        return false;
    if (boot.bootId != self.bootId) // this machine has restarted since, or it is another machine
        return !boot.machineId.isEmpty() && boot.machineId == self.machineId;
    // Without a process table to ask (no /proc), no process can be told ended.
    if (process.pid <= 0 || process.startTicks == 0 || currentProcess().startTicks == 0)
        return false;
    const auto running = runningProcess(process.pid);
    return !running || *running != process;
}

} // namespace platform
