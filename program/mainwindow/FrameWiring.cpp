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
    frame_ = new TWindowFrame(*frameHost, this, centralWidget(), *commands_, *state_, userData, userDataChanged);
    frameHost->setParent(frame_); // lives as long as the frame it answers
    droppedFiles_ = new TDroppedFiles(this, *pages_, *state_);
}

void TForm1::wireFrame()
{
    frame_->useSymbolMenu(plugins_->pmnSymbolMenu);
    frame_->addMenuMarker(windowCommands_->imgMenuStayOnTop);
    // Their own menus would only offer editing the rename or scrolling by a menu.
    pages_->edtRename->setContextMenuPolicy(Qt::NoContextMenu);
    pages_->scbScrollBar->setContextMenuPolicy(Qt::NoContextMenu);
}
