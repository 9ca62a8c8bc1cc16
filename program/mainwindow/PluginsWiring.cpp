// The main window's plugins: the controller of Plugins.xml and the symbol menu, and what it needs of the
// window.
#include "mainwindow/CVMainSRC.h"

#include "appointments/Appointments.h"
#include "categories/CategoryStore.h"
#include "mainwindow/CategoryStoreHostOfWindow.h"
#include "mainwindow/PluginsHostOfWindow.h"
#include "shell/CategoryBar.h"
#include "shell/PluginsController.h"

void TForm1::createPlugins()
{
    auto* pluginsHost = new TPluginsHostOfWindow(*this);
    plugins_ = new TPluginsController(*pluginsHost, this, dataPath, *commands_, *state_, *store_, *storeHost_);
    pluginsHost->setParent(plugins_); // lives as long as the plugins it answers
}
