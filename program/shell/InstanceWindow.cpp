#include "shell/InstanceWindow.h"

#include "mainwindow/CVMainSRC.h"
#include "platform/SingleInstance.h"

#include <QWidget>

QString mainWindowTitle(bool startOneInstance)
{
    return startOneInstance ? SINGLE_INSTANCE_TITLE : MULTI_INSTANCE_TITLE;
}

void applyStartOneInstance(TForm1* form)
{
    form->setWindowTitle(mainWindowTitle(form->userStartOneInstance));
    if (!form->instanceListener)
        return;
    if (form->userStartOneInstance)
        form->instanceListener->start();
    else
        form->instanceListener->stop(); // another single-instance copy may answer in its place
}

bool answerActivationRequest(QWidget* window, const QString& askedTitle)
{
    if (!window || askedTitle != SINGLE_INSTANCE_TITLE || window->windowTitle() != askedTitle)
        return false;
    window->showNormal(); // also restores a minimized or hidden window
    window->raise();
    window->activateWindow();
    return true;
}
