/*
 * Keeps one running copy per user. A start takes an flock on a file in the per-user runtime
 * folder; a start that finds the lock held by another copy asks that copy, over a Unix stream
 * socket, to come to the front. The running copy's InstanceListener owns the socket under a second
 * lock and accepts connections from the event loop. It hands each connection to an
 * InstanceRequest, which reads one "ACTIVATE <title>" line, calls the listener's callback and
 * answers "1\n" or "0\n". checkSingleInstance joins both sides into a StartDecision.
 */
#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

    // The request prefix, trailing space included; the title follows it up to the newline.
    const QByteArray kRequest = QByteArrayLiteral("ACTIVATE ");
    // A title is cut to 255 UTF-16 units, at most 765 UTF-8 bytes, so a request is at most 9 + 765
    // + 1 = 775 bytes, well under this cap.
    constexpr qsizetype kMaxRequest = 2048;
    constexpr int kServeTimeoutMs = 5000;

    QString privateTmpDir()
    {
        // Keyed by the user id, so each user gets a separate folder, for example
        // /tmp/corvellum-1000 for uid 1000.
        return QStringLiteral("/tmp/corvellum-%1").arg(::getuid());
    }

    bool ensurePrivateDir(const QString& path)
    {
        const QByteArray p = QFile::encodeName(path);
        // EEXIST is accepted because the folder may remain from an earlier run; its kind and owner
        // are checked next.
        if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        struct stat st { };
        // Someone else's folder or a planted link must not become our lock and socket place.
        if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            return false;
        // An existing folder of ours with any group or other bit is narrowed to 0700; if that
        // fails, the folder is not used.
        if ((st.st_mode & 0077) != 0 && ::chmod(p.constData(), 0700) != 0)
            return false;
        return true;
    }

    int64_t msLeft(const struct timespec& deadline)
    {
        struct timespec now { };
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        // For a deadline of 10 s and 200000000 ns, at 9 s and 900000000 ns this gives 1000 - 700 =
        // 300 ms.
        return (deadline.tv_sec - now.tv_sec) * 1000 + (deadline.tv_nsec - now.tv_nsec) / 1000000;
    }

} // namespace

QString instanceRuntimeDir()
{
    // XDG_RUNTIME_DIR is used whenever it names an existing folder; its owner and mode are not
    // checked here.
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty()) {
        struct stat st { };
        if (::stat(QFile::encodeName(xdg).constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return xdg;
    }
    const QString fallback = privateTmpDir();
    // Empty when neither place is usable, and then the functions below take no lock and open no
    // socket.
    return ensurePrivateDir(fallback) ? fallback : QString();
}

InstanceLock InstanceLock::acquire(const QString& dir, const QString& name)
{
    InstanceLock lock;
    // An empty folder yields a lock that is not held, so the caller runs without one.
    if (dir.isEmpty())
        return lock;
    const QByteArray path = QFile::encodeName(dir + QLatin1Char('/') + name);
    // O_NOFOLLOW refuses a symlink planted at the lock name. The file itself stays in place; only
    // the lock on it matters.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return lock;
    int rc;
    // LOCK_NB makes contention fail at once instead of waiting for the other copy to exit; only an
    // interrupted call is retried.
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        lock.fd_ = fd;
    } else {
        // EWOULDBLOCK means another descriptor holds the lock, that is, another copy is running;
        // any other failure leaves existed_ false, so no copy is asked.
        lock.existed_ = (errno == EWOULDBLOCK);
        ::close(fd);
    }
    return lock;
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : fd_(other.fd_)
    , existed_(other.existed_)
{
    // The source gives up its descriptor so that only one object closes it.
    other.fd_ = -1;
}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept
{
    if (this != &other) {
        // Any lock held here is dropped before this object takes over the other's.
        release();
        fd_ = other.fd_;
        existed_ = other.existed_;
        other.fd_ = -1;
    }
    return *this;
}

InstanceLock::~InstanceLock()
{
    release();
}

void InstanceLock::release()
{
    if (fd_ >= 0) {
        ::close(fd_); // closing the last descriptor drops the flock
        fd_ = -1;
    }
}

QString instanceSocketPath(const QString& dir)
{
    const QString plain = dir + QStringLiteral("/CorvellumInstance");
    // The path must be shorter than sun_path so that the zeroed address keeps a terminating NUL.
    if (QFile::encodeName(plain).size() < qsizetype(sizeof(sockaddr_un::sun_path)))
        return plain;
    // A socket path has a small size limit: a long runtime folder gets a short name derived from it.
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(dir), QCryptographicHash::Md5).toHex();
    const QString tmp = privateTmpDir();
    return ensurePrivateDir(tmp) ? tmp + QStringLiteral("/i-") + QString::fromLatin1(hash) : QString();
}

bool askRunningCopyToActivate(const QString& dir, const QString& title, int timeoutMs)
{
    const QByteArray path = QFile::encodeName(instanceSocketPath(dir));
    // An empty path means the private /tmp folder could not be made.
    if (dir.isEmpty() || path.isEmpty())
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));

    // Non-blocking, so connect, send and recv never block; all waiting is done by poll in waitFor,
    // which stops at the deadline.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    struct timespec deadline { };
    ::clock_gettime(CLOCK_MONOTONIC, &deadline);
    // For 2500 ms the deadline moves by 2 s and 500000000 ns; a nanosecond field of 700000000 then
    // reaches 1200000000 and is carried into one more second.
    deadline.tv_sec += timeoutMs / 1000;
    deadline.tv_nsec += long(timeoutMs % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }

    auto waitFor = [&](short events) {
        for (;;) {
            // The remaining time is worked out again on every pass, so a poll cut short by a
            // signal waits only for what is left.
            const int64_t left = msLeft(deadline);
            if (left <= 0)
                return false;
            pollfd p{fd, events, 0};
            const int rc = ::poll(&p, 1, int(left));
            if (rc > 0)
                return true;
            if (rc < 0 && errno != EINTR)
                return false;
        }
    };

    bool answered = false;
    // A non-blocking connect may complete later (EINPROGRESS) or report EAGAIN; in either case the
    // code goes on and lets the deadline or a send error decide.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        || (errno == EINPROGRESS || errno == EAGAIN)) {
        QByteArray request = kRequest + title.left(255).toUtf8() + '\n';
        qsizetype sent = 0;
        while (sent < request.size() && waitFor(POLLOUT)) {
            // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE, so the send fails with an
            // error instead.
            const ssize_t n = ::send(fd, request.constData() + sent, size_t(request.size() - sent), MSG_NOSIGNAL);
            if (n > 0)
                sent += n;
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                break;
        }
        QByteArray reply;
        // Reading starts only once the whole request is sent, and it stops at a newline, at 16
        // bytes, at end of stream or at the deadline.
        while (sent == request.size() && !reply.contains('\n') && reply.size() < 16 && waitFor(POLLIN)) {
            char buffer[16];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n > 0)
                reply.append(buffer, n);
            else if (n == 0 || (errno != EAGAIN && errno != EINTR))
                break;
        }
        // Only "1\n" means the running copy came to the front; "0\n", silence and a timeout all
        // count as no answer.
        answered = reply.startsWith("1\n");
    }
    ::close(fd);
    return answered;
}

namespace {

    // One new start's request on an accepted connection: read up to its line, answered once, and closed after
    // kServeTimeoutMs at the latest, so a client that never finishes cannot stay.
    class InstanceRequest : public QObject {
    public:
        // Takes ownership of fd, which the destructor closes. The single-shot timer has this
        // object as its context, so it never fires after the object is gone.
        InstanceRequest(int fd, const std::function<bool(const QString&)>& onRequest, QObject* parent)
            : QObject(parent)
            , fd_(fd)
            , onRequest_(onRequest)
            , notifier_(fd, QSocketNotifier::Read, this)
        {
            connect(&notifier_, &QSocketNotifier::activated, this, [this] { read(); });
            QTimer::singleShot(kServeTimeoutMs, this, [this] { finish(); });
        }
        ~InstanceRequest() override { ::close(fd_); }

    private:
        // Reads until the socket has nothing more to give (EAGAIN) or the buffer passes
        // kMaxRequest.
        void read()
        {
            char chunk[512];
            for (;;) {
                const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
                if (n > 0) {
                    buffer_.append(chunk, n);
                    if (buffer_.size() > kMaxRequest)
                        break;
                    continue;
                }
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                    break;
                return finish(); // closed or failed before its line was complete
            }
            // Only the first line is used and any bytes after its newline are ignored; without a
            // newline and under the cap, it waits for the next notification.
            const qsizetype end = buffer_.indexOf('\n');
            if (end < 0) {
                if (buffer_.size() > kMaxRequest)
                    finish();
                return;
            }
            const QByteArray line = buffer_.left(end);
            // The prefix must match exactly, so any other line gets "0\n" without the callback
            // being called.
            const bool done
                = line.startsWith(kRequest) && onRequest_ && onRequest_(QString::fromUtf8(line.mid(kRequest.size())));
            (void)::send(fd_, done ? "1\n" : "0\n", 2, MSG_NOSIGNAL);
            finish();
        }
        void finish()
        {
            // The notifier is turned off first, so no further read can run before deleteLater
            // takes effect.
            notifier_.setEnabled(false);
            deleteLater();
        }

        int fd_;
        // Refers to the listener's callback rather than copying it; each request is created as a
        // child of the listener.
        const std::function<bool(const QString&)>& onRequest_;
        QSocketNotifier notifier_;
        QByteArray buffer_;
    };

} // namespace

InstanceListener::InstanceListener(const QString& dir, std::function<bool(const QString&)> onRequest, QObject* parent)
    : QObject(parent)
    , dir_(dir)
    , onRequest_(std::move(onRequest))
{
}

InstanceListener::~InstanceListener()
{
    stop();
}

bool InstanceListener::listening() const
{
    return serverFd_ >= 0;
}

bool InstanceListener::start()
{
    // Calling start again while listening does nothing and reports success.
    if (listening())
        return true;
    const QString path = instanceSocketPath(dir_);
    if (dir_.isEmpty() || path.isEmpty())
        return false;
    // Whoever holds this lock owns the socket name, so a live listener is never unlinked by another copy.
    serveLock_ = InstanceLock::acquire(dir_, QStringLiteral("CorvellumInstance.lock"));
    // Without this lock the copy neither unlinks nor binds the socket name.
    if (!serveLock_.held())
        return false;
    // A plain socket rather than Qt's local server: that one lives in a library whose load (with the
    // network and Kerberos libraries it needs) a start would pay for this alone.
    path_ = QFile::encodeName(path);
    ::unlink(path_.constData()); // left behind by a copy that crashed
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path_.constData(), size_t(path_.size()));
    serverFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // The chmod to 0700 after bind leaves only the owner able to connect. A failure at any step
    // unwinds through stop, which also releases the lock.
    if (serverFd_ < 0 || ::bind(serverFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::chmod(path_.constData(), 0700) != 0 || ::listen(serverFd_, 16) != 0) {
        stop();
        return false;
    }
    // Created only after listen succeeds; stop deletes it before closing the descriptor it
    // watches.
    notifier_ = new QSocketNotifier(serverFd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &InstanceListener::acceptConnections);
    return true;
}

void InstanceListener::stop()
{
    delete notifier_;
    notifier_ = nullptr;
    // The socket file is unlinked only when this object had a socket, and before the lock is
    // released, so the name is removed while the lock still guards it.
    if (serverFd_ >= 0) {
        ::close(serverFd_);
        serverFd_ = -1;
        ::unlink(path_.constData());
    }
    serveLock_.release();
}

void InstanceListener::acceptConnections()
{
    for (;;) {
        // Accepts until the queue is empty (accept4 fails with EAGAIN on the non-blocking socket),
        // so one notification serves every waiting start; each accepted connection is
        // non-blocking.
        const int fd = ::accept4(serverFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Parented to the listener; it deletes itself once it has answered or timed out.
        new InstanceRequest(fd, onRequest_, this);
    }
}

StartCheck checkSingleInstance(const QString& dir, const QString& lockName, const QString& title,
    const std::function<bool()>& ask)
{
    StartCheck check;
    // The lock travels in the returned check, and the next start can take it once the check's lock
    // is released.
    check.lock = InstanceLock::acquire(dir, lockName);
    if (check.lock.held()) {
        check.decision = StartDecision::RUN_HOLDING_LOCK;
        return check;
    }
    check.decision = StartDecision::RUN_WITHOUT_LOCK;
    // A lock that failed for a reason other than contention, or a missing folder, means running
    // without asking anyone.
    if (!check.lock.existed())
        return check;
    bool cameToFront = false;
    try {
        // A supplied ask is used instead of the socket request; an exception from either is
        // swallowed below.
        cameToFront = ask ? ask() : askRunningCopyToActivate(dir, title);
    } catch (...) {
        // A failing search is no reason not to start.
    }
    // Only a positive answer hands over; otherwise the start runs without the lock.
    if (cameToFront)
        check.decision = StartDecision::HANDED_OVER;
    return check;
}

} // namespace platform
