/*
 * Registers system-wide hot keys through a replaceable backend: registerHotKey and
 * unregisterHotKey go to a backend installed with setHotKeyBackend, or else to the process-wide
 * X11 one. The X11 backend turns each HotKey into a keysym and looks up a keycode carrying it in
 * the server's keyboard mapping. It grabs that keycode on the root window under every Caps Lock
 * and Num Lock combination. Its native event filter matches presses against the recorded grabs and
 * calls deliverHotKey, which hands window and id to the handler set with setHotKeyHandler; mapping
 * changes make it look keycodes up again.
 */
#include "platform/HotKeys.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QtGui/qguiapplication_platform.h>
#include <array>
#include <iterator>
#include <xcb/xcb.h>

namespace platform {

// Code 1 gives Escape, 2..12 give F1..F11, 14..16 give Print, Scroll Lock and Pause, 17..28 give
// Ctrl+F1..F12, and 29 and 30 give Ctrl+PageUp and Ctrl+PageDown; 31..69 are the modifier rows
// below, and anything else gives the empty HotKey with key 0.
HotKey hotKeyOfCode(int code)
{
    static const int kF[] = {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6, Qt::Key_F7,
        Qt::Key_F8, Qt::Key_F9, Qt::Key_F10, Qt::Key_F11, Qt::Key_F12};
    if (code == 1)
        return {0, Qt::Key_Escape};
    if (code >= 2 && code <= 12)
        return {0, kF[code - 2]};
    if (code == 14)
        return {0, Qt::Key_Print};
    if (code == 15)
        return {0, Qt::Key_ScrollLock};
    if (code == 16)
        return {0, Qt::Key_Pause};
    if (code >= 17 && code <= 28)
        return {HOTKEY_CTRL, kF[code - 17]};
    if (code == 29)
        return {HOTKEY_CTRL, Qt::Key_PageUp};
    if (code == 30)
        return {HOTKEY_CTRL, Qt::Key_PageDown};
    // Four rows of Esc and F1..F12, one per modifier.
    static const unsigned kRows[] = {HOTKEY_ALT, HOTKEY_SHIFT, HOTKEY_WIN};
    // Each row starts at 31 + 13 × row with Esc, followed by F1..F12. Example: code 50 falls in
    // row 1 (first 44), so it gives Shift with kF[50 - 44 - 1], which is F6.
    for (int row = 0; row < 3; ++row) {
        const int first = 31 + 13 * row;
        if (code == first)
            return {kRows[row], Qt::Key_Escape};
        if (code > first && code <= first + 12)
            return {kRows[row], kF[code - first - 1]};
    }
    return {};
}

namespace {

    std::function<void(quint64, int)>& handler()
    {
        static std::function<void(quint64, int)> h;
        return h;
    }

    // F1..F12 have consecutive keysyms, so F5 gives 0xffbe + 4. Keys not listed give 0, which
    // keycodeOf turns into keycode 0.
    uint32_t keysymOf(int key)
    {
        if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
            return 0xffbe + (key - Qt::Key_F1);
        switch (key) {
        case Qt::Key_Escape: return 0xff1b;
        case Qt::Key_Print: return 0xff61;
        case Qt::Key_ScrollLock: return 0xff14;
        case Qt::Key_Pause: return 0xff13;
        case Qt::Key_PageUp: return 0xff55;
        case Qt::Key_PageDown: return 0xff56;
        default: return 0;
        }
    }

    // Alt is taken as Mod1 and the Windows key as Mod4; nativeEventFilter compares pressed states
    // against exactly these four bits.
    uint16_t xcbModifiers(unsigned modifiers)
    {
        uint16_t mask = 0;
        if (modifiers & HOTKEY_ALT)
            mask |= XCB_MOD_MASK_1;
        if (modifiers & HOTKEY_CTRL)
            mask |= XCB_MOD_MASK_CONTROL;
        if (modifiers & HOTKEY_SHIFT)
            mask |= XCB_MOD_MASK_SHIFT;
        if (modifiers & HOTKEY_WIN)
            mask |= XCB_MOD_MASK_4;
        return mask;
    }

    // Caps Lock and Num Lock count as modifiers on X11; a hot key must work whatever their state.
    constexpr uint16_t kLockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

    class X11HotKeys : public HotKeyBackend, public QAbstractNativeEventFilter {
    public:
        bool registerKey(quint64 window, int id, const HotKey& key) override
        {
            unregisterKey(window, id); // a new key for the identifier replaces the old one
            xcb_connection_t* c = connection();
            const uint32_t keysym = keysymOf(key.key);
            Grab grab{window, id, keysym, keycodeOf(c, keysym), xcbModifiers(key.modifiers)};
            grabs_.insert(id, grab);
            // With a connection but no keycode for the keysym the result is false, yet the entry
            // stays in grabs_ with keycode 0, where regrabAfterMappingChange looks it up again.
            if (!c || grab.keycode == 0)
                return c == nullptr; // without X11 the registration is only recorded
            installFilter();
            // Some lock variants may have been granted before one was refused, so all four are
            // released before the entry is dropped.
            if (!grabKey(c, grab)) {
                ungrab(c, grab);
                grabs_.remove(id);
                return false;
            }
            return true;
        }

        void unregisterKey(quint64, int id) override
        {
            const auto found = grabs_.constFind(id);
            if (found == grabs_.constEnd())
                return;
            // An entry with keycode 0 never reached the server. The flush sends the unchecked
            // ungrab requests now instead of leaving them buffered.
            if (xcb_connection_t* c = connection(); c && found->keycode != 0) {
                ungrab(c, *found);
                xcb_flush(c);
            }
            grabs_.erase(found);
        }

        bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
        {
            if (eventType != "xcb_generic_event_t")
                return false;
            auto* event = static_cast<xcb_generic_event_t*>(message);
            // The top bit of response_type marks events sent by another client and is masked off.
            // Mapping notifications return false so Qt handles them as well.
            if ((event->response_type & 0x7f) == XCB_MAPPING_NOTIFY) {
                regrabAfterMappingChange();
                return false;
            }
            if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
                return false;
            auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
            // Lock bits are dropped and only the four hot-key modifiers kept, so Ctrl+Num Lock+F1
            // matches a Ctrl+F1 grab, while Ctrl+Shift+F1 matches neither a Ctrl+F1 nor a Shift+F1
            // grab. A match consumes the press.
            const uint16_t state = press->state & ~(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2);
            const uint16_t relevant = XCB_MOD_MASK_1 | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_4;
            for (const Grab& grab : std::as_const(grabs_)) {
                if (grab.keycode == press->detail && grab.modifiers == (state & relevant)) {
                    deliverHotKey(grab.window, grab.id);
                    return true;
                }
            }
            return false;
        }

    private:
        struct Grab {
            quint64 window;
            int id;
            uint32_t keysym;
            xcb_keycode_t keycode;
            uint16_t modifiers;
        };

        static xcb_connection_t* connection()
        {
            auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
            return app ? app->connection() : nullptr;
        }

        static xcb_window_t root(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

        // Fetches the whole mapping and returns the first keycode that carries the keysym on any
        // level; syms holds keysyms_per_keycode entries per keycode, starting at min_keycode.
        // Gives 0 without connection, keysym, reply or match.
        static xcb_keycode_t keycodeOf(xcb_connection_t* c, uint32_t keysym)
        {
            if (!c || keysym == 0)
                return 0;
            const xcb_setup_t* setup = xcb_get_setup(c);
            const int count = setup->max_keycode - setup->min_keycode + 1;
            xcb_get_keyboard_mapping_reply_t* reply
                = xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr);
            if (!reply)
                return 0;
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
            xcb_keycode_t found = 0;
            for (int i = 0; i < count && found == 0; ++i)
                for (int j = 0; j < reply->keysyms_per_keycode; ++j)
                    if (syms[i * reply->keysyms_per_keycode + j] == keysym) {
                        found = xcb_keycode_t(setup->min_keycode + i);
                        break;
                    }
            free(reply);
            return found;
        }

        // Grabs the key with every state of Caps Lock and Num Lock; false when the server refused one.
        static bool grabKey(xcb_connection_t* c, const Grab& grab)
        {
            // All requests go out before the first answer is awaited: one round trip to the server, not one each.
            std::array<xcb_void_cookie_t, std::size(kLockMasks)> cookies{};
            size_t sent = 0;
            // Grabbed on the root window so presses arrive whichever window has focus;
            // asynchronous modes keep the server processing input meanwhile.
            for (uint16_t lock : kLockMasks)
                cookies[sent++] = xcb_grab_key_checked(c, 1, root(c), grab.modifiers | lock, grab.keycode,
                    XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            bool granted = true;
            // Every cookie is checked even after a refusal, so each error is collected and freed.
            for (const xcb_void_cookie_t& cookie : cookies) {
                if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
                    granted = false;
                    free(error);
                }
            }
            return granted;
        }

        // Another keyboard layout can put the keys on other key codes.
        void regrabAfterMappingChange()
        {
            xcb_connection_t* c = connection();
            if (!c)
                return;
            // An unchanged keycode needs nothing; otherwise the old grab is released and the new
            // keycode grabbed. A refusal here is not reported, and the entry keeps the new
            // keycode.
            for (Grab& grab : grabs_) {
                const xcb_keycode_t keycode = keycodeOf(c, grab.keysym);
                if (keycode == grab.keycode)
                    continue;
                if (grab.keycode != 0)
                    ungrab(c, grab);
                grab.keycode = keycode;
                if (keycode != 0)
                    grabKey(c, grab);
            }
            // Ungrab requests are unchecked and would otherwise stay buffered.
            xcb_flush(c);
        }

        static void ungrab(xcb_connection_t* c, const Grab& grab)
        {
            for (uint16_t lock : kLockMasks)
                xcb_ungrab_key(c, grab.keycode, root(c), grab.modifiers | lock);
        }

        void installFilter()
        {
            // Needs an application object; installs once however many keys are registered.
            if (!filterInstalled_ && QCoreApplication::instance()) {
                QCoreApplication::instance()->installNativeEventFilter(this);
                filterInstalled_ = true;
            }
        }

        // By identifier alone: the window's handle can change when its frame is rebuilt.
        QHash<int, Grab> grabs_;
        bool filterInstalled_ = false;
    };

    X11HotKeys& systemHotKeys()
    {
        static X11HotKeys* keys = new X11HotKeys; // lives as long as the process; the filter refers to it
        return *keys;
    }

    HotKeyBackend*& installedBackend()
    {
        static HotKeyBackend* backend = nullptr;
        return backend;
    }

    HotKeyBackend& backend()
    {
        // An installed backend, such as a RecordingHotKeys, takes precedence over the X11 one.
        HotKeyBackend* installed = installedBackend();
        return installed ? *installed : systemHotKeys();
    }

} // namespace

// RecordingHotKeys reinstalls the returned pointer when destroyed, so recorders must be destroyed
// in the reverse order of their construction.
HotKeyBackend* setHotKeyBackend(HotKeyBackend* next)
{
    HotKeyBackend* previous = installedBackend();
    installedBackend() = next;
    return previous;
}

bool registerHotKey(quint64 window, int id, const HotKey& key)
{
    // A key of 0 returns false without reaching the backend, so a key already registered under id
    // stays registered.
    return key.key != 0 && backend().registerKey(window, id, key);
}

void unregisterHotKey(quint64 window, int id)
{
    backend().unregisterKey(window, id);
}

void setHotKeyHandler(std::function<void(quint64, int)> next)
{
    handler() = std::move(next);
}

void deliverHotKey(quint64 window, int id)
{
    // Presses arriving while no handler is set are dropped.
    if (handler())
        handler()(window, id);
}

RecordingHotKeys::RecordingHotKeys()
    : previous_(setHotKeyBackend(this))
{
}

RecordingHotKeys::~RecordingHotKeys()
{
    setHotKeyBackend(previous_);
}

bool RecordingHotKeys::registerKey(quint64 window, int id, const HotKey& key)
{
    calls.push_back({true, window, id, key});
    return answer;
}

void RecordingHotKeys::unregisterKey(quint64 window, int id)
{
    // Recorded with an empty HotKey, since unregistering names no key.
    calls.push_back({false, window, id, {}});
}

} // namespace platform
