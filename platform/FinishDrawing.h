#pragma once
// Drawing that has to reach the screen while the program handles no events, as a window that shows the
// progress of a long copy does.

namespace platform {

// Returns once the window system has carried out everything this process sent it so far, the pictures of
// the windows painted until now among it. Handles no events. Without an X server it does nothing.
void finishDrawing();

} // namespace platform
