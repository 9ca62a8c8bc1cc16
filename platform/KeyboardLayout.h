#pragma once
// The key under a key press as the window's shortcuts name it: with Shift, or on a layout whose top row
// gives symbols (AZERTY), Qt reports the symbol ("!" for Shift+1); the shortcuts mean the digit or
// letter printed on the key.
#include <QKeyEvent>

namespace platform {

// The digit or letter key (Qt::Key_0..9, Key_A..Z) that the pressed key carries on its first two levels
// when Qt reports another symbol; otherwise the event's own key. Only X11 knows the levels.
int shortcutKeyOf(const QKeyEvent& event);

} // namespace platform
