#pragma once
// Around modal boxes and dialogs the main window gives up its topmost state while the user's
// stay-on-top setting is on, so the box can come above it, and takes it back afterwards.
void suspendStayOnTop();
void resumeStayOnTop();
