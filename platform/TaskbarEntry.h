#pragma once
// Whether a top-level window has a button of its own in the task bar and the pager. A window that lives
// in the tray has none; the window manager is told through the window's state on X11, and the choice
// is kept on the widget everywhere, so that it can be asked where there is no X11.
class QWidget;

namespace platform {
void setSkipTaskbar(QWidget* widget, bool skip); // acts on widget->window()
bool skipsTaskbar(const QWidget* widget);
} // namespace platform
