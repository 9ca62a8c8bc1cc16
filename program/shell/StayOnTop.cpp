/*
 * Holds one announced window and a pointer to its live stay-on-top setting. boxOwner,
 * suspendStayOnTop and resumeStayOnTop read both, and they do nothing once the window withdraws.
 */
#include "shell/StayOnTop.h"

#include "platform/WindowTopmost.h"

#include <QWidget>

namespace {

QWidget* topmostWindow = nullptr;
// Points at the caller's bool, so later toggles of the setting take effect without announcing
// again.
const bool* stayOnTopSetting = nullptr;

} // namespace

void announceTopmostWindow(QWidget* window, const bool& stayOnTop)
{
    topmostWindow = window;
    stayOnTopSetting = &stayOnTop;
}

void withdrawTopmostWindow(QWidget* window)
{
    if (topmostWindow != window)
        return;
    topmostWindow = nullptr;
    stayOnTopSetting = nullptr;
}

QWidget* boxOwner()
{
    return topmostWindow && topmostWindow->isVisible() ? topmostWindow : nullptr;
}

// Both follow the setting only, not whether the window is topmost right now.
void suspendStayOnTop()
{
    if (topmostWindow && *stayOnTopSetting)
        platform::setTopmost(topmostWindow, false);
}

void resumeStayOnTop()
{
    if (topmostWindow && *stayOnTopSetting)
        platform::setTopmost(topmostWindow, true);
}
