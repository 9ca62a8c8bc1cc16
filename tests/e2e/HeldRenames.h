#pragma once
// Holds a running program at each rename of a file, or at other calls named (strace's delay injection), so
// that a test can kill it, let another copy act, or look at its windows while it is in the middle of what
// it was doing.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace e2e {

class HeldRenames {
public:
    // Every way a file can change its name.
    static constexpr const char* kEveryRename = "rename,renameat,renameat2,link,linkat";
    // Attaches to process pid and waits until the attachment holds; see attached(). calls: the system calls
    // to hold, e.g. "renameat2" for the exchange of two names; path, when given: only those that name this
    // file (as the program spells it).
    explicit HeldRenames(qint64 pid, const QString& calls = QLatin1String(kEveryRename), const QString& path = {});
    ~HeldRenames(); // release()
    // False when strace is missing or could not attach (the reason in whyNot()).
    bool attached() const { return attached_; }
    QString whyNot() const { return whyNot_; }
    // Waits until the program stands at a rename; false when it does not come within timeoutMs.
    bool waitUntilHeld(int timeoutMs) const;
    // The held call as strace shows it, e.g. renameat2(AT_FDCWD, "/a", AT_FDCWD, "/b", RENAME_NOREPLACE
    QString heldCall() const;
    // Detaches: a program that still runs goes on with the held call. A program killed while held has
    // ended for its parent only after this.
    void release();

private:
    QTemporaryDir dir_;
    QProcess strace_;
    bool attached_ = false;
    QString whyNot_;
};

} // namespace e2e
