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
    frame = new TWindowFrame([this] { return programBusy(); }, *pages, *appointments, *categoryBar,
        *windowCommands->surface().pmnMainMenu, windowLayout, this, centralWidget(), *commands, *state, userData,
        userDataChanged);
    droppedFiles = new TDroppedFiles(this, *pages, *state);
}

void TForm1::wireFrame()
{
    frame->useSymbolMenu(plugins->pmnSymbolMenu);
    frame->addMenuMarker(windowCommands->imgMenuStayOnTop);
    connect(frame, &TWindowFrame::sizingFinished, this, [this] {
        relayout();
        if (!state->maximizeModeOn() && !state->freeformModeOn())
            pages->elements().makeAllPagesDesign();
    });
    // Their own menus would only offer editing the rename or scrolling by a menu.
    pages->edtRename->setContextMenuPolicy(Qt::NoContextMenu);
    pages->scbScrollBar->setContextMenuPolicy(Qt::NoContextMenu);
}
