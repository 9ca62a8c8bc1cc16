/*
 * Forwards what the window commands ask to the main window. Texts, zoom, layout and the
 * changed-settings flag go straight to TForm1. Minimizing and the two ways of leaving are handed
 * to the frame's whenIdle as lambdas that call the form.
 */
#include "mainwindow/WindowCommandsHostOfWindow.h"

#include "mainwindow/CVMainSRC.h"
#include "shell/WindowFrame.h"

TWindowCommandsHostOfWindow::TWindowCommandsHostOfWindow(TForm1& form)
    : form_(form)
{
}

void TWindowCommandsHostOfWindow::Internationalization()
{
    form_.Internationalization();
}

void TWindowCommandsHostOfWindow::computeZoom()
{
    form_.computeZoom();
}

void TWindowCommandsHostOfWindow::relayout()
{
    form_.relayout();
}

bool TWindowCommandsHostOfWindow::applyingLayoutAtStart() const
{
    return form_.applyingLayoutAtStart();
}

void TWindowCommandsHostOfWindow::userDataChanged()
{
    // This only sets the form's flag; nothing is saved here.
    form_.userDataChanged = true;
}

// Reached from the tray and its menu too: never while a save asks or a dialog is open.
void TWindowCommandsHostOfWindow::minimizeWhenIdle()
{
    form_.frame()->whenIdle([this] { form_.minimizeCorvellum(); });
}

void TWindowCommandsHostOfWindow::exitNoSaveWhenIdle()
{
    form_.frame()->whenIdle([this] { form_.ExitNoSaveClick(); });
}

void TWindowCommandsHostOfWindow::exitWhenIdle()
{
    form_.frame()->whenIdle([this] { form_.ExitCorvellum(false); });
}
