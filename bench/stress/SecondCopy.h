#pragma once
// A second copy of the program on the save stress's data folder, in another login of the same user (in one
// login a second start only hands over to the first), as tests/e2e/TwoCopies starts it: it types into a
// category of its own or holds a column's lock (its rename line open) while the first copy is killed, and
// leaves normally afterwards.
#include "ProgramCopy.h"

#include <QString>
#include <QStringList>

namespace stress {

class SecondCopy {
public:
    SecondCopy(const e2e::XDisplay& display, e2e::ProgramCopy& copy);
    SecondCopy(const SecondCopy&) = delete;
    SecondCopy& operator=(const SecondCopy&) = delete;

    // Starts it without file faults, its boxes recorded in boxes; false when no window came.
    bool start(const QString& boxes);
    bool running() const { return process_ && process_->state() != QProcess::NotRunning; }
    qint64 pid() const { return process_ ? process_->processId() : 0; }
    const QString& boxes() const { return boxes_; }
    // The keys sent to its window.
    bool type(const QStringList& keys) const;
    // The rename line of the shown category from its button's menu (Rename), which holds the locks of its column
    // and its file. button: its button in the shown column.
    bool openRenameLine(int button) const;
    // Closes the window (which saves); the exit code, or -1 when it had to be killed.
    int leave();

private:
    const e2e::XDisplay& display_;
    e2e::ProgramCopy& copy_;
    QProcess* process_ = nullptr;
    QString window_;
    QString boxes_;
};

} // namespace stress
