/*
 * Forwards each request of the freeform editor and the full-page view to the main window, its
 * category store or its full-page view, holding only a reference to the window.
 */
#include "mainwindow/EditingModesHostOfWindow.h"

#include "categories/CategoryStore.h"
#include "mainwindow/CVMainSRC.h"

bool TEditingModesHostOfWindow::lockActualCategory()
{
    return form_.store()->lockActualCategory();
}

bool TEditingModesHostOfWindow::categoryChanged()
{
    // Reads the store's flag directly rather than asking a method, so it reports whatever the
    // store last set.
    return form_.store()->categoryChanged;
}

void TEditingModesHostOfWindow::freezeFormSize()
{
    form_.freezeFormSize();
}

void TEditingModesHostOfWindow::unfreezeFormSize()
{
    form_.unfreezeFormSize();
}

void TEditingModesHostOfWindow::TurnMaximizeModeOff()
{
    form_.fullPageView()->TurnMaximizeModeOff();
}
