// The main window's plugins: the controller of Plugins.xml and the symbol menu, and what it needs of the
// window.
#include "mainwindow/CVMainSRC.h"

#include "appointments/Appointments.h"
#include "categories/CategoryStore.h"
#include "mainwindow/CategoryStoreHostOfWindow.h"
#include "shell/CategoryBar.h"
#include "shell/PluginsController.h"

void TForm1::createPlugins()
{
    plugins = new TPluginsController(this, centralWidget(), dataPath, *commands, *state, *store, *storeHost);
}

void TForm1::wirePlugins()
{
    TPluginsHooks& h = plugins->hooks;
    h.categoryStripRect = categoryBar->hooks.stripRect;
    h.makeAllCategoriesVisible = [this] { categoryBar->makeAllCategoriesVisible(); };
}
