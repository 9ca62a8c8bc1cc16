#pragma once
// One running copy per session: an flock'ed lock file stands for the named mutex, and the copy that
// carries the single-instance title answers new starts on a local socket beside it. Each runtime folder
// is a world of its own.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

namespace platform {

// $XDG_RUNTIME_DIR, else /tmp/corvellum-<uid> (created with mode 0700 and checked to be ours and no
// link); empty when neither can be used.
QString instanceRuntimeDir();

// A lock file held with flock; the kernel drops the lock with the process.
class InstanceLock {
public:
    InstanceLock() = default;
    // Tries, without waiting, to take the lock file `name` in `dir`.
    static InstanceLock acquire(const QString& dir, const QString& name);
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    bool held() const { return fd_ >= 0; }
    bool existed() const { return existed_; } // another process holds it
    void release();

private:
    int fd_ = -1;
    bool existed_ = false;
};

// Where the answering copy of `dir` listens.
QString instanceSocketPath(const QString& dir);

// Asks the copy listening for `dir` to bring its window titled `title` to the front; true when it did.
// A copy that does not answer within timeoutMs counts as none.
bool askRunningCopyToActivate(const QString& dir, const QString& title, int timeoutMs = 3000);

// Answers the requests of new starts. onRequest(title) shows the window and returns true when this
// copy's window carries exactly that title.
class InstanceListener : public QObject {
    Q_OBJECT
public:
    InstanceListener(const QString& dir, std::function<bool(const QString&)> onRequest, QObject* parent = nullptr);
    ~InstanceListener() override;

    bool start(); // false when another copy already answers for this folder
    void stop();
    bool listening() const;

private:
    void acceptConnections();

    QString dir_;
    std::function<bool(const QString&)> onRequest_;
    QByteArray path_; // the socket's file while listening
    int serverFd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    InstanceLock serveLock_;
};

enum class StartDecision {
    RUN_HOLDING_LOCK, // no other copy: run and keep the lock for the life of the process
    RUN_WITHOUT_LOCK, // another copy runs, but none answered: run beside it
    HANDED_OVER       // a running copy came to the front: end this start
};

struct StartCheck {
    StartDecision decision = StartDecision::RUN_WITHOUT_LOCK;
    InstanceLock lock;
};

// Takes the lock `lockName` in `dir`; when another copy holds it, asks (by default
// askRunningCopyToActivate) whether a copy titled `title` came to the front. A lock that cannot be made
// is no error: the start goes on.
StartCheck checkSingleInstance(const QString& dir, const QString& lockName, const QString& title,
    const std::function<bool()>& ask = {});

} // namespace platform
