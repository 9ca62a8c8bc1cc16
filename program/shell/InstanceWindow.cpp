/*
 * Ties the main window's title to the single-instance setting and answers activation requests by
 * comparing titles, so the title itself is the marker a new start looks for.
 */
#include "shell/InstanceWindow.h"

#include "platform/SingleInstance.h"

#include <QWidget>

QString mainWindowTitle(bool startOneInstance)
{
    return startOneInstance ? SINGLE_INSTANCE_TITLE : MULTI_INSTANCE_TITLE;
}

void applyStartOneInstance(QWidget* window, bool startOneInstance, platform::InstanceListener* listener)
{
    window->setWindowTitle(mainWindowTitle(startOneInstance));
    if (!listener)
        return;
    if (startOneInstance)
        listener->start();
    else
        listener->stop(); // another single-instance copy may answer in its place
}

bool answerActivationRequest(QWidget* window, const QString& askedTitle)
{
    // A null window, a request for the multi-instance title, or any title other than this window's
    // own leaves the window untouched and returns false.
    if (!window || askedTitle != SINGLE_INSTANCE_TITLE || window->windowTitle() != askedTitle)
        return false;
    window->showNormal(); // also restores a minimized or hidden window
    window->raise();
    window->activateWindow();
    return true;
}
