#include "shell/StayOnTop.h"

#include "mainwindow/CVMainSRC.h"
#include "platform/WindowTopmost.h"

// Both follow the setting only, not whether the window is topmost right now.
void suspendStayOnTop()
{
    if (Form1 && Form1->userWindowStayOnTop)
        platform::setTopmost(Form1, false);
}

void resumeStayOnTop()
{
    if (Form1 && Form1->userWindowStayOnTop)
        platform::setTopmost(Form1, true);
}
