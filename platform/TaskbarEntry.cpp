/*
 * Stores on the top-level widget, as a dynamic property, whether its window should stay out of the
 * task bar and pager, and on X11 also tells the window manager. setSkipTaskbar ignores a request
 * equal to the stored property, stores the new value and then chooses by visibility: a shown
 * window sends a client message to the root window, while a hidden one has its _NET_WM_STATE
 * property rewritten directly. skipsTaskbar only reads the property, so it answers without any X11
 * connection.
 */
#include "platform/TaskbarEntry.h"

#include <QGuiApplication>
#include <QVariant>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

namespace {

    // An unset property reads as false, so a window counts as shown in the task bar until told
    // otherwise.
    const char* const kProperty = "cvSkipTaskbar";

    xcb_connection_t* connection()
    {
        // Null when there is no application or it does not run on X11, in which case
        // setSkipTaskbar only stores the property.
        auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        return app ? app->connection() : nullptr;
    }

    xcb_atom_t atom(xcb_connection_t* c, const char* name)
    {
        // only_if_exists is 0, so the server creates the atom if it is missing; a failed reply
        // gives XCB_ATOM_NONE.
        const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, uint16_t(strlen(name)), name);
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // A window not on the screen carries its wished states itself; the platform keeps them when it maps it.
    void changeUnmapped(xcb_connection_t* c, xcb_window_t window, xcb_atom_t state, const xcb_atom_t (&atoms)[2],
        bool add)
    {
        std::vector<xcb_atom_t> states;
        // The current state list is read first so that states unrelated to the task bar survive
        // the REPLACE below; a missing or malformed property starts from an empty list.
        const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, window, state, XCB_ATOM_ATOM, 0, 1024);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(c, cookie,
                                                                                  nullptr),
            &std::free);
        if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
            // The value length is in bytes, and each format-32 item is 4 bytes, so this gives the
            // number of atoms.
            states.assign(data, data + xcb_get_property_value_length(reply.get()) / 4);
        }
        // Each atom is removed before it may be added, so the list never holds it twice. E.g. {A,
        // SKIP_TASKBAR} with add becomes {A}, then {A, SKIP_TASKBAR}, then {A, SKIP_TASKBAR,
        // SKIP_PAGER}.
        for (xcb_atom_t a : atoms) {
            states.erase(std::remove(states.begin(), states.end(), a), states.end());
            if (add)
                states.push_back(a);
        }
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32, uint32_t(states.size()),
            states.data());
    }

    // A window on the screen asks the window manager.
    void changeMapped(xcb_connection_t* c, xcb_window_t window, xcb_atom_t state, const xcb_atom_t (&atoms)[2],
        bool add)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = state;
        // Word 0 is the action (1 adds, 0 removes); words 1 and 2 name the two states changed
        // together.
        event.data.data32[0] = add ? 1 : 0;
        event.data.data32[1] = atoms[0];
        event.data.data32[2] = atoms[1];
        event.data.data32[3] = 1; // a normal application
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        // The request goes to the root window with the substructure masks, where the window
        // manager listens for it.
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char*>(&event));
    }

} // namespace

void setSkipTaskbar(QWidget* widget, bool skip)
{
    if (!widget)
        return;
    QWidget* window = widget->window();
    // An unchanged choice returns here, so repeated calls send nothing to the server.
    if (window->property(kProperty).toBool() == skip)
        return;
    // Stored before the connection check, so skipsTaskbar reports the choice even where there is
    // no X11.
    window->setProperty(kProperty, skip);
    xcb_connection_t* c = connection();
    if (!c)
        return;
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    const xcb_atom_t atoms[2] = {atom(c, "_NET_WM_STATE_SKIP_TASKBAR"), atom(c, "_NET_WM_STATE_SKIP_PAGER")};
    // winId() creates the native window if needed, so a window not yet shown still has an id to
    // write on.
    const auto id = xcb_window_t(window->winId());
    // A shown window's state belongs to the window manager and must be requested; a hidden one
    // carries its own property.
    if (window->isVisible())
        changeMapped(c, id, state, atoms, skip);
    else
        changeUnmapped(c, id, state, atoms, skip);
    // Flushes so the request reaches the server now rather than with later traffic.
    xcb_flush(c);
}

bool skipsTaskbar(const QWidget* widget)
{
    return widget && widget->window()->property(kProperty).toBool();
}

} // namespace platform
