/*
 * Turns SIGTERM and SIGHUP into Qt signals, and runs a callback when Qt's xcb plugin reports that
 * the X connection broke. The signal handler writes the signal number as one byte into a
 * non-blocking pipe. A QSocketNotifier on the pipe's read end wakes the event loop, and
 * readPending emits received for each byte. Only one TerminationSignals holds the pipe at a time,
 * and its destructor restores the handlers that were in place before. setDisplayLostHandler chains
 * a message handler once, and that handler runs the stored callback at most once, on the
 * application thread.
 */
#include "platform/SessionEnd.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

    // Both numbers fit in the single byte that writeSignalToPipe writes.
    constexpr std::array<int, 2> kCaught = {SIGTERM, SIGHUP};

    // The pipe from the signal handler to the notifier; -1 while no TerminationSignals lives.
    int g_pipe[2] = {-1, -1};
    struct sigaction g_before[kCaught.size()];
    bool g_installed[kCaught.size()] = {};

    extern "C" void writeSignalToPipe(int signalNumber)
    {
        // errno is restored so that the interrupted code, which may be about to read errno, does
        // not see a value left by the write.
        const int savedErrno = errno;
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        // A full pipe already holds a signal to report; the write may fail then.
        [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
        errno = savedErrno;
    }

    // A signal the process was started with ignored (as under nohup for SIGHUP) stays ignored.
    bool ignoredAtStart(int signalNumber)
    {
        struct sigaction current { };
        return ::sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
    }

    // What the display-loss handler watches for: both ways in which Qt's xcb plugin ends the process when the
    // X server goes print this before they call exit(1).
    constexpr QLatin1StringView kDisplayLostMessage("The X11 connection broke");

    QtMessageHandler g_nextMessageHandler = nullptr;
    std::function<void()> g_displayLost;
    bool g_displayLostRan = false;

    void watchForDisplayLoss(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (g_nextMessageHandler)
            g_nextMessageHandler(type, context, message); // the message still tells why the program ends
        if (type != QtWarningMsg || g_displayLostRan || !g_displayLost || !message.startsWith(kDisplayLostMessage))
            return;
        const QCoreApplication* app = QCoreApplication::instance();
        // Other threads' messages are skipped, so the callback runs only on the application's
        // thread.
        if (!app || QThread::currentThread() != app->thread())
            return;
        g_displayLostRan = true;
        g_displayLost();
    }

} // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    // A second instance made while the pipe is open gets no notifier, so its destructor returns
    // without touching the first instance's handlers.
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        if (g_pipe[0] < 0)
            g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readPending(); });
    for (size_t i = 0; i < kCaught.size(); ++i) {
        if (ignoredAtStart(kCaught[i]))
            continue;
        struct sigaction action { };
        action.sa_handler = writeSignalToPipe;
        sigemptyset(&action.sa_mask);
        // SA_RESTART makes interrupted system calls resume instead of failing with EINTR.
        action.sa_flags = SA_RESTART;
        g_installed[i] = ::sigaction(kCaught[i], &action, &g_before[i]) == 0;
    }
}

TerminationSignals::~TerminationSignals()
{
    if (!notifier_)
        return;
    for (size_t i = 0; i < kCaught.size(); ++i) {
        if (g_installed[i])
            ::sigaction(kCaught[i], &g_before[i], nullptr);
        g_installed[i] = false;
    }
    delete notifier_;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignals::readPending()
{
    unsigned char bytes[16];
    ssize_t count = 0;
    // The read end is non-blocking, so the loop stops once the pipe is drained instead of waiting.
    while ((count = ::read(g_pipe[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i)
            emit received(bytes[i]);
    }
}

void setDisplayLostHandler(std::function<void()> handler)
{
    // The static initializer installs the handler only once, however often the callback is
    // replaced.
    static const bool watching = [] {
        g_nextMessageHandler = qInstallMessageHandler(watchForDisplayLoss);
        return true;
    }();
    (void)watching;
    g_displayLost = std::move(handler);
}

} // namespace platform
