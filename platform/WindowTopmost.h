#pragma once
// Topmost state of a top-level window, changed on its platform window so that the window is neither
// re-created, moved nor resized.
class QWidget;

namespace platform {
void setTopmost(QWidget* widget, bool on); // acts on widget->window()
bool isTopmost(const QWidget* widget);
} // namespace platform
