#pragma once
// A running process as this machine knows it: its id together with its start time, so that an id that
// the system has given to a later process is not taken for the one that ended.
#include <QByteArray>
#include <QtGlobal>
#include <optional>

namespace platform {

struct ProcessIdentity {
    qint64 pid = 0;
    quint64 startTicks = 0; // clock ticks after boot
    friend bool operator==(const ProcessIdentity&, const ProcessIdentity&) = default;
};

ProcessIdentity currentProcess();
// The identity of the process that runs under pid now; empty when none does (one that has ended but whose
// parent has not collected it yet included) or it cannot be told.
std::optional<ProcessIdentity> runningProcess(qint64 pid);

// This machine and the boot it runs: the same machine with another boot id has restarted since, so
// every process of the earlier boot has ended. Empty fields are unknown.
struct BootIdentity {
    QByteArray machineId;
    QByteArray bootId;
};
// CV_BOOT_ID, when set, stands for the kernel's boot id, so a test can play a restart.
BootIdentity currentBoot();

// True when the process, noted with the boot it ran in, has certainly ended: this machine has restarted
// since, or no process of that identity runs now. False while it runs, and when this machine cannot tell
// (another machine, an unknown id).
bool processHasEnded(const ProcessIdentity& process, const BootIdentity& boot);

} // namespace platform
