// The main window's borderless frame, tray icon and dropped files: created with the window; the frame
// reaches the window's own operations through TWindowFrameHostOfWindow.
#include "mainwindow/CVMainSRC.h"

#include "mainwindow/MainWindowState.h"
#include "mainwindow/WindowFrameHostOfWindow.h"
#include "pages/PagesAndTabs.h"
#include "shell/CategoryBar.h"
#include "shell/DroppedFiles.h"
#include "shell/PluginsController.h"
#include "shell/WindowCommands.h"
#include "shell/WindowFrame.h"

#include <QLineEdit>
#include <QScrollBar>

void TForm1::createFrame()
{
    auto* frameHost = new TWindowFrameHostOfWindow(*this);
    frame = new TWindowFrame(*frameHost, this, centralWidget(), *commands, *state, userData, userDataChanged);
    frameHost->setParent(frame); // lives as long as the frame it answers
    droppedFiles = new TDroppedFiles(this, *pages, *state);
}

void TForm1::wireFrame()
{
    frame->useSymbolMenu(plugins->pmnSymbolMenu);
    frame->addMenuMarker(windowCommands->imgMenuStayOnTop);
    // Their own menus would only offer editing the rename or scrolling by a menu.
    pages->edtRename->setContextMenuPolicy(Qt::NoContextMenu);
    pages->scbScrollBar->setContextMenuPolicy(Qt::NoContextMenu);
}
