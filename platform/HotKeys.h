#pragma once
// System-wide hot keys: a key combination that reaches a window of ours while another program is active.
// One registry per process (this library is loaded once), shared by the program and the dialog library.
// On X11 a registration grabs the key on the root window; elsewhere it is recorded and does nothing.
#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// Modifier bits of a hot key.
enum HotKeyModifier : unsigned { HOTKEY_ALT = 1, HOTKEY_CTRL = 2, HOTKEY_SHIFT = 4, HOTKEY_WIN = 8 };

struct HotKey {
    unsigned modifiers = 0; // HotKeyModifier bits
    int key = 0;            // a Qt::Key; 0: no key
    friend bool operator==(const HotKey&, const HotKey&) = default;
};

// The key of a user hot-key choice (userHotkey 0..69): 0, 13 and codes above 69 have none.
HotKey hotKeyOfCode(int code);

// What registering and unregistering talk to; the default grabs keys on X11.
class HotKeyBackend {
public:
    virtual ~HotKeyBackend() = default;
    virtual bool registerKey(quint64 window, int id, const HotKey& key) = 0;
    virtual void unregisterKey(quint64 window, int id) = 0;
};

// Registers id for window; a key registered before under the same id is released first, so one id
// never holds two keys. Identifiers are per process: only the main window registers hot keys, and its
// handle may change. False when the system refused the key (for example one the desktop holds).
bool registerHotKey(quint64 window, int id, const HotKey& key);
void unregisterHotKey(quint64 window, int id);
// Called with the window and id of a registered hot key that was pressed.
void setHotKeyHandler(std::function<void(quint64 window, int id)> handler);
// Delivers a press as the system would; the X11 backend calls it, tests may too.
void deliverHotKey(quint64 window, int id);

// For tests: installs itself for its lifetime and records every call instead of grabbing keys.
class RecordingHotKeys : public HotKeyBackend {
public:
    struct Call {
        bool registering = false;
        quint64 window = 0;
        int id = 0;
        HotKey key;
    };
    RecordingHotKeys();
    ~RecordingHotKeys() override;
    RecordingHotKeys(const RecordingHotKeys&) = delete;
    RecordingHotKeys& operator=(const RecordingHotKeys&) = delete;

    bool registerKey(quint64 window, int id, const HotKey& key) override;
    void unregisterKey(quint64 window, int id) override;

    std::vector<Call> calls;
    bool answer = true; // what registering returns

private:
    HotKeyBackend* previous_;
};

// Installs a backend (not owned); nullptr restores the system's. Returns the previous one.
HotKeyBackend* setHotKeyBackend(HotKeyBackend* backend);

} // namespace platform
