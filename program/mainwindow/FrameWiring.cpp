// The main window's borderless frame, tray icon and dropped files: created with the window; the window
// lays itself out again when a sizing drag of the frame ends.
#include "mainwindow/CVMainSRC.h"

#include "mainwindow/MainWindowState.h"
#include "shell/CommandSurface.h"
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
    frame_ = new TWindowFrame([this] { return programBusy(); }, *pages_, *appointments_, *categoryBar_,
        *windowCommands_->surface().pmnMainMenu, windowLayout_, this, centralWidget(), *commands_, *state_, userData,
        userDataChanged);
    droppedFiles_ = new TDroppedFiles(this, *pages_, *state_);
}

void TForm1::wireFrame()
{
    frame_->useSymbolMenu(plugins_->pmnSymbolMenu);
    frame_->addMenuMarker(windowCommands_->imgMenuStayOnTop);
    // A frame drag sets windowSizing: meanwhile the notebook follows the size only when the movement pauses
    // and only the shown page is laid out (relayout, resizeEvent); the end lays out what waited for it.
    connect(state_, &TMainWindowState::windowSizingChanged, this, [this](bool on) {
        if (on || state_->startingUp())
            return;
        relayout();
        if (!state_->maximizeModeOn() && !state_->freeformModeOn())
            pages_->elements().makeAllPagesDesign();
    });
    // Their own menus would only offer editing the rename or scrolling by a menu.
    pages_->edtRename->setContextMenuPolicy(Qt::NoContextMenu);
    pages_->scbScrollBar->setContextMenuPolicy(Qt::NoContextMenu);
}
