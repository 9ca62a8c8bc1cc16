/*
 * Acts as a minimal X session manager for the tests, built on the ICE and SM libraries. The
 * constructor registers protocol callbacks that all share one State and listens on local
 * transports only. Nothing is served in the background: connections are accepted and their
 * messages dispatched only inside serveUntil, where the callbacks update State.
 * saveYourselfForShutdown, cancelShutdown and die send requests to the one registered client, and
 * the first of them waits in serveUntil for the client's answer.
 */
#include "SessionManager.h"

#include <QElapsedTimer>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <poll.h>
#include <vector>

namespace e2e {

// Shared by the constructor, every SM callback (passed to them as SmPointer data) and the serving
// loop; connections lists accepted ICE connections in the order the loop polls them.
struct SessionManager::State {
    int listenCount = 0;
    IceListenObj* listenObjects = nullptr;
    QString address;
    std::vector<IceConn> connections;
    SmsConn client = nullptr;
    bool registered = false;
    std::optional<bool> saved; // the client's answer to the last save-yourself
};

namespace {

    using State = SessionManager::State;

    // Only a program of this machine, on a local socket, may connect.
    Bool localClientsOnly(char* hostName)
    {
        // Listen names and peer host names of local transports begin with "local/"; a null name is
        // refused.
        return hostName && std::strncmp(hostName, "local/", 6) == 0 ? True : False;
    }

    // A client that goes away is no reason to end the test (the default handlers call exit()).
    void ignoreIoError(IceConn)
    {
    }
    void ignoreProtocolError(SmsConn, Bool, int, unsigned long, int, int, SmPointer)
    {
    }

    // Registering always succeeds. previousId is freed because this manager never restores an
    // earlier client.
    Status registerClient(SmsConn connection, SmPointer data, char* previousId)
    {
        auto* state = static_cast<State*>(data);
        std::free(previousId);
        char* id = SmsGenerateClientID(connection);
        // Used only when the library cannot generate an ID, so the client still gets a
        // registration reply.
        char fallback[] = "1CorvellumTestClient";
        const Status replied = SmsRegisterClientReply(connection, id ? id : fallback);
        std::free(id);
        state->client = connection;
        // A client counts as registered only when the reply was sent; a later client replaces the
        // remembered one.
        state->registered = replied != 0;
        return replied;
    }

    void saveYourselfDone(SmsConn, SmPointer data, Bool success)
    {
        static_cast<State*>(data)->saved = success != False;
    }

    void closeConnection(SmsConn connection, SmPointer data, int count, char** reasons)
    {
        auto* state = static_cast<State*>(data);
        SmFreeReasons(count, reasons);
        if (state->client == connection)
            state->client = nullptr;
        // The SmsConn is gone after this; its IceConn stays in connections until the serving loop
        // sees it close.
        SmsCleanUp(connection);
    }

    // Properties are not kept, only freed, so getProperties always answers with an empty list.
    void setProperties(SmsConn, SmPointer, int count, SmProp** properties)
    {
        for (int i = 0; i < count; ++i)
            SmFreeProperty(properties[i]);
        std::free(properties);
    }

    void deleteProperties(SmsConn, SmPointer, int count, char** names)
    {
        for (int i = 0; i < count; ++i)
            std::free(names[i]);
        std::free(names);
    }

    void getProperties(SmsConn connection, SmPointer)
    {
        SmsReturnProperties(connection, 0, nullptr);
    }
    // Phase 2 and interaction are granted at once, so a client asking for either is never left
    // waiting.
    void phase2Request(SmsConn connection, SmPointer)
    {
        SmsSaveYourselfPhase2(connection);
    }
    void interactRequest(SmsConn connection, SmPointer, int)
    {
        SmsInteract(connection);
    }
    void interactDone(SmsConn, SmPointer, Bool)
    {
    }
    void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool)
    {
    }

    // Accepts every client and installs all callbacks, each given the same State pointer.
    Status newClient(SmsConn, SmPointer data, unsigned long* mask, SmsCallbacks* callbacks, char**)
    {
        *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
            | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
            | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
            | SmsGetPropertiesProcMask;
        callbacks->register_client = {registerClient, data};
        callbacks->interact_request = {interactRequest, data};
        callbacks->interact_done = {interactDone, data};
        callbacks->save_yourself_request = {saveYourselfRequest, data};
        callbacks->save_yourself_phase2_request = {phase2Request, data};
        callbacks->save_yourself_done = {saveYourselfDone, data};
        callbacks->close_connection = {closeConnection, data};
        callbacks->set_properties = {setProperties, data};
        callbacks->delete_properties = {deleteProperties, data};
        callbacks->get_properties = {getProperties, data};
        return 1;
    }

} // namespace

SessionManager::SessionManager()
    : state_(std::make_unique<State>())
{
    IceSetIOErrorHandler(ignoreIoError);
    SmsSetErrorHandler(ignoreProtocolError);
    char error[256] = {};
    // Any failed step returns early with address left empty, which listening() then reports as
    // false.
    if (!SmsInitialize("Corvellum tests", "1.0", newClient, state_.get(), localClientsOnly, sizeof error, error))
        return;
    if (!IceListenForConnections(&state_->listenCount, &state_->listenObjects, sizeof error, error))
        return;
    // Only the local transports are offered, and only they accept.
    std::vector<IceListenObj> local;
    for (int i = 0; i < state_->listenCount; ++i) {
        char* name = IceGetListenConnectionString(state_->listenObjects[i]);
        if (name && std::strncmp(name, "local/", 6) == 0) {
            IceSetHostBasedAuthProc(state_->listenObjects[i], localClientsOnly);
            local.push_back(state_->listenObjects[i]);
        }
        std::free(name);
    }
    if (local.empty())
        return;
    // The local IDs joined into one string, the form that SESSION_MANAGER takes.
    char* ids = IceComposeNetworkIdList(int(local.size()), local.data());
    state_->address = QString::fromLocal8Bit(ids);
    std::free(ids);
}

SessionManager::~SessionManager()
{
    if (state_->client)
        SmsCleanUp(state_->client);
    for (IceConn connection : state_->connections) {
        // Without shutdown negotiation, closing does not wait for the peer's consent.
        IceSetShutdownNegotiation(connection, False);
        IceCloseConnection(connection);
    }
    if (state_->listenObjects)
        IceFreeListenObjs(state_->listenCount, state_->listenObjects);
}

bool SessionManager::listening() const
{
    return !state_->address.isEmpty();
}

QString SessionManager::address() const
{
    return state_->address;
}

bool SessionManager::clientRegistered() const
{
    return state_->registered;
}

bool SessionManager::serveUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is checked before any serving, so one that already holds returns true at once.
    while (!condition()) {
        if (clock.elapsed() >= timeoutMs)
            return false;
        // Listen sockets come first, then connections in their stored order; the index arithmetic
        // below relies on this.
        std::vector<pollfd> watched;
        for (int i = 0; i < state_->listenCount; ++i)
            watched.push_back({IceGetListenConnectionNumber(state_->listenObjects[i]), POLLIN, 0});
        for (IceConn connection : state_->connections)
            watched.push_back({IceConnectionNumber(connection), POLLIN, 0});
        // The 50 ms limit rechecks the condition and the clock even when nothing arrives.
        if (::poll(watched.data(), watched.size(), 50) <= 0)
            continue;
        for (int i = 0; i < state_->listenCount; ++i) {
            if (!(watched[size_t(i)].revents & POLLIN))
                continue;
            IceAcceptStatus status = IceAcceptFailure;
            if (IceConn connection = IceAcceptConnection(state_->listenObjects[i], &status))
                state_->connections.push_back(connection);
        }
        std::vector<IceConn> ended;
        // Connections accepted in this pass were appended after the polled ones, so for example
        // with 2 listen objects, watched[3] is still connections[1].
        for (size_t i = size_t(state_->listenCount); i < watched.size(); ++i) {
            if (!(watched[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            IceConn connection = state_->connections[i - size_t(state_->listenCount)];
            const IceProcessMessagesStatus status = IceProcessMessages(connection, nullptr, nullptr);
            if (status == IceProcessMessagesIOError || status == IceProcessMessagesConnectionClosed)
                ended.push_back(connection);
        }
        // Closed connections are removed only after dispatching, so the indices used above stay
        // valid.
        for (IceConn connection : ended) {
            // If the client's own connection ended, its SmsConn is released too, and the save,
            // cancel and die requests then do nothing.
            if (state_->client && SmsGetIceConnection(state_->client) == connection) {
                SmsCleanUp(state_->client);
                state_->client = nullptr;
            }
            IceSetShutdownNegotiation(connection, False);
            IceCloseConnection(connection);
            state_->connections.erase(std::find(state_->connections.begin(), state_->connections.end(), connection));
        }
    }
    return true;
}

bool SessionManager::saveYourselfForShutdown(int timeoutMs)
{
    if (!state_->client)
        return false;
    // Clears any earlier answer so the wait below ends only on a reply to this request.
    state_->saved.reset();
    // Asks for a global and local save before a shutdown, with no interaction and no fast
    // shutdown.
    SmsSaveYourself(state_->client, SmSaveBoth, True, SmInteractStyleNone, False);
    // False either on timeout or when the client reports that its save failed.
    return serveUntil([this] { return state_->saved.has_value(); }, timeoutMs) && *state_->saved;
}

void SessionManager::cancelShutdown()
{
    if (state_->client)
        SmsShutdownCancelled(state_->client);
}

void SessionManager::die()
{
    if (state_->client)
        SmsDie(state_->client);
}

} // namespace e2e
