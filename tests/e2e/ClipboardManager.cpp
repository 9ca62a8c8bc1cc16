/*
 * Runs an X clipboard manager on a background thread. The constructor loads libxcb at run time,
 * binds each call, opens the display, makes an input-only window, interns the atoms and claims
 * CLIPBOARD_MANAGER. serve() starts only if that claim holds. serve() keeps a program's
 * SAVE_TARGETS request waiting while it asks the clipboard owner for UTF8_STRING text in a
 * property on its own window. When the owner's notify arrives, it reads that text into saved_
 * under the mutex and then answers the waiting request. The destructor stops and joins the thread
 * before it disconnects, so the connection is never closed under serve().
 */
#include "ClipboardManager.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <xcb/xcb.h>

namespace e2e {

// The calls used, each bound as a member of the same name.
// clang-format off
#define CV_XCB_CALLS(X) \
    X(connect) X(connection_has_error) X(disconnect) X(flush) X(get_setup) \
    X(setup_roots_iterator) X(generate_id) X(create_window) X(intern_atom) \
    X(intern_atom_reply) X(set_selection_owner) X(get_selection_owner) \
    X(get_selection_owner_reply) X(poll_for_event) X(convert_selection) X(get_property) \
    X(get_property_reply) X(get_property_value) X(get_property_value_length) X(send_event)
// clang-format on

// The test program is linked without libxcb (see XDisplay.cpp): the calls are bound when first needed.
struct ClipboardManager::Connection {
// Each pointer takes the exact type of the libxcb function of that name, so calls through it are
// checked against the header's signatures.
#define CV_XCB_DECLARE(name) decltype(&xcb_##name) name = nullptr;
    CV_XCB_CALLS(CV_XCB_DECLARE)
#undef CV_XCB_DECLARE
    xcb_connection_t* c = nullptr;
    xcb_window_t window = 0;
    xcb_atom_t manager = 0, saveTargets = 0, clipboard = 0, utf8 = 0, saved = 0;

    bool bind()
    {
        void* lib = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            return false;
        // all stays true only if dlsym resolved every listed name; one missing symbol makes bind()
        // fail, and the constructor then leaves running_ false.
        bool all = true;
#define CV_XCB_BIND(name)                                                                                              \
    name = reinterpret_cast<decltype(name)>(::dlsym(lib, "xcb_" #name));                                               \
    all = all && name;
        CV_XCB_CALLS(CV_XCB_BIND)
#undef CV_XCB_BIND
        return all;
    }

    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply
            = intern_atom_reply(c, intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        // Without a reply the atom is XCB_ATOM_NONE; freeing a null reply does nothing.
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }

    void answer(const xcb_selection_request_event_t& request, xcb_atom_t property)
    {
        // Value-initialising zeroes the sequence and padding of the 32-byte event that send_event
        // copies.
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = property;
        send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
        flush(c);
    }
};

ClipboardManager::ClipboardManager(const QString& display)
    : x_(std::make_unique<Connection>())
{
    Connection& x = *x_;
    if (!x.bind())
        return;
    x.c = x.connect(display.toLocal8Bit().constData(), nullptr);
    // On any early return running_ stays false and no thread starts.
    if (x.connection_has_error(x.c))
        return;
    const xcb_screen_t* screen = x.setup_roots_iterator(x.get_setup(x.c)).data;
    x.window = x.generate_id(x.c);
    x.create_window(x.c, XCB_COPY_FROM_PARENT, x.window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
        XCB_COPY_FROM_PARENT, 0, nullptr);
    x.manager = x.atom("CLIPBOARD_MANAGER");
    x.saveTargets = x.atom("SAVE_TARGETS");
    x.clipboard = x.atom("CLIPBOARD");
    x.utf8 = x.atom("UTF8_STRING");
    x.saved = x.atom("CV_SAVED_CLIPBOARD");
    // Reading the owner back is the only check that the claim took effect; another manager may
    // keep it.
    x.set_selection_owner(x.c, x.window, x.manager, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t* owner
        = x.get_selection_owner_reply(x.c, x.get_selection_owner(x.c, x.manager), nullptr);
    running_ = owner && owner->owner == x.window;
    std::free(owner);
    if (running_)
        thread_ = std::thread([this] { serve(); });
}

ClipboardManager::~ClipboardManager()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (x_->c)
        x_->disconnect(x_->c);
}

QByteArray ClipboardManager::savedText() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return saved_;
}

void ClipboardManager::serve()
{
    Connection& x = *x_;
    // A zero requestor means no request waits, so notifies are ignored until one arrives.
    xcb_selection_request_event_t pending{}; // the program's request to save, answered once the text is in
    while (!stop_) {
        xcb_generic_event_t* event = x.poll_for_event(x.c);
        if (!event) {
            // With no event, a short sleep keeps the loop from spinning while stop_ is still
            // checked every 5 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        // The high bit marks events delivered through SendEvent; clearing it lets those match too.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_REQUEST) {
            const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
            if (request->selection == x.manager && request->target == x.saveTargets) {
                pending = *request;
                x.convert_selection(x.c, x.window, x.clipboard, x.utf8, x.saved, XCB_CURRENT_TIME);
                x.flush(x.c);
            } else {
                // Property NONE refuses every other conversion, so a requestor never waits on this
                // window.
                x.answer(*request, XCB_ATOM_NONE);
            }
        } else if (type == XCB_SELECTION_NOTIFY && pending.requestor) {
            const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
            if (notify->property == x.saved) {
                xcb_get_property_reply_t* reply = x.get_property_reply(x.c,
                    x.get_property(x.c, 1, x.window, x.saved, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20), nullptr);
                if (reply) {
                    const std::lock_guard<std::mutex> lock(mutex_);
                    saved_ = QByteArray(static_cast<const char*>(x.get_property_value(reply)),
                        x.get_property_value_length(reply));
                }
                std::free(reply);
            }
            // The waiting request is answered with its own property whether or not any text was
            // read.
            x.answer(pending, pending.property);
            pending = {};
        }
        std::free(event);
    }
}

} // namespace e2e
