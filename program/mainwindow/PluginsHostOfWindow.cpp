/*
 * Passes the plugins' need for the interface language to the form's Internationalization.
 */
#include "mainwindow/PluginsHostOfWindow.h"

#include "mainwindow/CVMainSRC.h"

TPluginsHostOfWindow::TPluginsHostOfWindow(TForm1& form)
    : form_(form)
{
}

void TPluginsHostOfWindow::ensureInternationalized() { form_.Internationalization(); }
