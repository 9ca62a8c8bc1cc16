#pragma once
// A desktop session manager for end-to-end tests, on the X Session Management Protocol: a program started
// with SESSION_MANAGER set to address() registers with it, and the test ends the session as a desktop's
// logout does (save yourself for a shutdown, then die), or cancels that logout. It serves only while the
// test waits in serveUntil, and accepts only local connections of this machine.
#include "XDisplay.h"

#include <QString>
#include <functional>
#include <memory>

namespace e2e {

class SessionManager {
public:
    SessionManager();
    ~SessionManager();
    SessionManager(const SessionManager&) = delete;
    SessionManager& operator=(const SessionManager&) = delete;

    bool listening() const;
    QString address() const; // the value of SESSION_MANAGER
    // Serves the connections until condition holds; false when it still does not after timeoutMs.
    bool serveUntil(const std::function<bool()>& condition, int timeoutMs = kStartLimitMs);

    bool clientRegistered() const;
    // Asks the client to save for the end of the session (no interaction allowed) and waits for its
    // answer; true when it answered that it saved.
    bool saveYourselfForShutdown(int timeoutMs = kStartLimitMs);
    // The logout does not happen after all.
    void cancelShutdown();
    // Tells the client to end.
    void die();

    struct State;

private:
    std::unique_ptr<State> state_;
};

} // namespace e2e
