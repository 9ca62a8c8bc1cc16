#pragma once
// Around modal boxes and dialogs the main window gives up its topmost state while the user's
// stay-on-top setting is on, so the box can come above it, and takes it back afterwards.
class QWidget;

void suspendStayOnTop();
void resumeStayOnTop();

// The main window announces itself here while it exists, with its stay-on-top setting, so that boxes find
// their owner without knowing the window. A window that is not the announced one cannot withdraw it.
void announceTopmostWindow(QWidget* window, const bool& stayOnTop);
void withdrawTopmostWindow(QWidget* window);

// The announced window while it is shown, else null: the owner of a box.
QWidget* boxOwner();
