// The main window's plugins: the controller of Plugins.xml and the symbol menu, given what it needs of the
// window.
#include "mainwindow/CVMainSRC.h"

#include "appointments/Appointments.h"
#include "categories/CategoryStore.h"
#include "mainwindow/RepairQuestionOfWindow.h"
#include "shell/CategoryBar.h"
#include "shell/PluginsController.h"

void TForm1::createPlugins()
{
    plugins_ = new TPluginsController([this] { Internationalization(); }, this, dataPath, *commands_, *state_, *store_,
        *repairQuestion_);
}
