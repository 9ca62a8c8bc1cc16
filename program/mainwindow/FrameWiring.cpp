// The main window's borderless frame, tray icon and dropped files: created with the window, wired to
// the window's own operations (leaving, minimizing, relayout).
#include "mainwindow/CVMainSRC.h"

#include "appointments/Appointments.h"
#include "categories/CategoryStore.h"
#include "mainwindow/CommandRegistry.h"
#include "pages/ElementModel.h"
#include "pages/PagesAndTabs.h"
#include "shell/CategoryBar.h"
#include "shell/DroppedFiles.h"
#include "shell/PluginsController.h"
#include "shell/Trace.h"
#include "shell/CommandSurface.h"
#include "shell/WindowCommands.h"
#include "shell/WindowFrame.h"
#include "platform/MenuPopup.h"

#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>

void TForm1::createFrame()
{
    frame = new TWindowFrame(this, centralWidget(), *commands, *state, userData, userDataChanged);
    droppedFiles = new TDroppedFiles(this, *pages, *state);
}

void TForm1::wireFrame()
{
    TWindowFrameHooks& f = frame->hooks;
    frame->useSymbolMenu(plugins->pmnSymbolMenu);
    f.minimizeCorvellum = [this] { minimizeCorvellum(); };
    f.ExitCorvellum = [this](bool force) { ExitCorvellum(force); };
    f.ExitNoSaveClick = [this] { ExitNoSaveClick(); };
    f.renameEditorVisible = [this] { return !pages->edtRename->isHidden(); };
    f.RenameFinished = [this] { pages->RenameFinished(); };
    f.busy = [this] { return programBusy(); };
    f.refreshAllDateRelevantThings = [this] { appointments->refreshAllDateRelevantThings(); };
    f.focusFirstTextField = [this] {
        try {
            if (QWidget* field = pages->elements().getFirstTextFieldOfPage(pages->shownPage()))
                field->setFocus();
        } catch (...) {
            traceMessage(QStringLiteral("Exception"));
        }
    };
    f.applyControlBounds = [this] { relayout(); };
    f.makeAllPagesDesign = [this] { pages->elements().makeAllPagesDesign(); };
    f.makeAllCategoriesVisible = [this] { categoryBar->makeAllCategoriesVisible(); };
    f.popupMainMenu = [this](QPoint globalPos, QWidget*) {
        platform::popupMenu(windowCommands->surface().pmnMainMenu, globalPos);
    };
    frame->addMenuMarker(windowCommands->imgMenuStayOnTop);
    // Their own menus would only offer editing the rename or scrolling by a menu.
    pages->edtRename->setContextMenuPolicy(Qt::NoContextMenu);
    pages->scbScrollBar->setContextMenuPolicy(Qt::NoContextMenu);
}
