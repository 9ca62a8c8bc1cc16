#pragma once
// Every process an end-to-end test starts ends with the test, however the test ends. Such a process
// leads a process group of its own, which whatever it starts in turn shares (a helper it runs, a copy of
// itself that its fork left waiting before the exec); the whole group ends when its QProcess object is
// destroyed, so a failed assertion or an exception ends it with the test. A test program that a time limit
// kills or that crashes destroys nothing: the process itself then ends with this program (a signal from
// the kernel), and a watcher that outlives this program ends the rest of every group still running.
#include <QProcess>

namespace e2e {

// Sets the process up so (before it starts).
void endWithThisProgram(QProcess& process);

} // namespace e2e
