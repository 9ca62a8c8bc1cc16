#include "mainwindow/PluginsHostOfWindow.h"

#include "mainwindow/CVMainSRC.h"
#include "shell/CategoryBar.h"

TPluginsHostOfWindow::TPluginsHostOfWindow(TForm1& form)
    : form_(form)
{
}

void TPluginsHostOfWindow::ensureInternationalized() { form_.Internationalization(); }

QRect TPluginsHostOfWindow::categoryStripRect() const { return form_.categoryBar->stripRect(); }

void TPluginsHostOfWindow::makeAllCategoriesVisible() { form_.categoryBar->makeAllCategoriesVisible(); }
