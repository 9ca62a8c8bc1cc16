#pragma once
// Follows the renames and chmods of the real program's window thread (strace), which makes every file call
// of a save, a move or a change of a column, and kills the program as it enters a chosen one: so that the
// save stress can learn what an action calls and place a kill exactly at the write of a lock note or at the
// chmod of a lock.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <optional>

namespace stress {

// What a traced call does, told by its line in strace's output.
enum class CallKind {
    NOTE_WRITE, // a lock note put in place: the rename of its new file in the state folder's locks
    LOCK_CHMOD, // a data file's lock set or given back: chmod of Column?.xml or NN-NN-Category.cvw
    OTHER,
};
CallKind kindOfCall(const QString& line);

// The nth call of syscall, counted from the attachment on; with paths, only its calls on them count (and
// only they are traced).
struct CallAim {
    QString syscall;
    int nth = 0;
    QStringList paths;
};
// The aim at calls[index]: its system call and how many of that call came up to it. A lock's chmod is
// counted among the chmods of lockFiles alone, which the chmods of other files (how many depends on the
// notes there are already) cannot shift; a note's rename cannot be told by its path before it runs, and
// is counted among all renames.
CallAim aimAt(const QStringList& calls, int index, const QStringList& lockFiles);

class FileCallTrace {
public:
    explicit FileCallTrace(const QString& logPath);
    ~FileCallTrace(); // detach()

    // Attaches to the thread pid, with aim killing it as it enters that call; false when strace is missing
    // or did not attach.
    bool attach(qint64 pid, const std::optional<CallAim>& aim);
    // The calls traced so far, one line each; strace's own lines (signals, the end) left out.
    QStringList calls() const;
    // Lets the program go on untraced. After a kill, waits for strace to end.
    void detach();

private:
    QString log_;
    QProcess strace_;
};

} // namespace stress
