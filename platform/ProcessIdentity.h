#pragma once
// A running process as this machine knows it: its id together with its start time, so that an id that
// the system has given to a later process is not taken for the one that ended.
#include <QtGlobal>
#include <optional>

namespace platform {

struct ProcessIdentity {
    qint64 pid = 0;
    quint64 startTicks = 0; // clock ticks after boot
    friend bool operator==(const ProcessIdentity&, const ProcessIdentity&) = default;
};

ProcessIdentity currentProcess();
// The identity of the process that runs under pid now; empty when none does or it cannot be told.
std::optional<ProcessIdentity> runningProcess(qint64 pid);

} // namespace platform
