/*
 * Maps a key press whose Qt key is a symbol back to the digit or letter on that key, reading the
 * key's levels from the X server's keyboard mapping.
 */
#include "platform/KeyboardLayout.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <xcb/xcb.h>

namespace platform {

namespace {

    bool isDigitOrLetter(int key)
    {
        return (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z);
    }

    // X11 keysyms of digits and Latin letters are their ASCII codes.
    int keyOfKeysym(uint32_t keysym)
    {
        if (keysym >= '0' && keysym <= '9')
            return Qt::Key_0 + int(keysym - '0');
        if (keysym >= 'a' && keysym <= 'z')
            return Qt::Key_A + int(keysym - 'a');
        if (keysym >= 'A' && keysym <= 'Z')
            return Qt::Key_A + int(keysym - 'A');
        return 0;
    }

} // namespace

int shortcutKeyOf(const QKeyEvent& event)
{
    const int key = event.key();
    const quint32 keycode = event.nativeScanCode();
    // Letters, digits, keys outside Qt's Latin-1 range and scan codes that are no 8-bit X11
    // keycode stay as Qt reported them.
    if (isDigitOrLetter(key) || key < Qt::Key_Space || key > Qt::Key_ydiaeresis || keycode == 0 || keycode > 255)
        return key;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return key;
    xcb_get_keyboard_mapping_reply_t* reply
        = xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, xcb_keycode_t(keycode), 1), nullptr);
    if (!reply)
        return key;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    int found = 0;
    // Level 0 is the unshifted symbol, level 1 the shifted one: Shift+1 reported as Key_Exclam
    // finds '1' on level 0 and gives Key_1, while on an AZERTY top-row key the digit is found on
    // level 1.
    for (int level = 0; level < std::min<int>(2, reply->keysyms_per_keycode) && found == 0; ++level)
        found = keyOfKeysym(syms[level]);
    std::free(reply);
    return found != 0 ? found : key;
}

} // namespace platform
