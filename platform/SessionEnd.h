#pragma once
// The end of the user's session as the process meets it: a termination signal (SIGTERM from a shutdown, a
// logout or `kill`; SIGHUP when the terminal or the session goes away) and the loss of the display
// connection (the X server ended before the program did).
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace platform {

// Catches SIGTERM and SIGHUP while it lives and reports each in the event loop of the thread that built it
// (any nested loop of a dialog or menu included): the signal handler only writes to a pipe, which a socket
// notifier reads, so nothing runs inside the handler. A signal that was ignored when the process started
// (nohup) stays ignored. At most one per process; the handling before it comes back when it goes.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the signals could not be caught (a second instance, or no pipe).
    bool catching() const { return notifier_ != nullptr; }

signals:
    void received(int signalNumber);

private:
    void readPending();
    QSocketNotifier* notifier_ = nullptr;
};

// Calls handler once, on the thread of the application object, when the display connection breaks: right
// before the platform plugin ends the process (exit code 1), with every object still in place. Nothing the
// handler does may need the display: no box, no event loop, no new window. An empty handler removes it.
void setDisplayLostHandler(std::function<void()> handler);

} // namespace platform
