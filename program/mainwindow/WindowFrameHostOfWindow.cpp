/*
 * Lets the window frame query and drive the main window. The busy state and the rename editor's
 * visibility are read from the form. The other methods forward to the pages, appointments,
 * category bar and window commands reached through it. Most are single forwarding calls; only
 * focusing the first text field guards against exceptions.
 */
#include "mainwindow/WindowFrameHostOfWindow.h"

#include "appointments/Appointments.h"
#include "mainwindow/CVMainSRC.h"
#include "pages/ElementModel.h"
#include "pages/PagesAndTabs.h"
#include "platform/MenuPopup.h"
#include "shell/CategoryBar.h"
#include "shell/CommandSurface.h"
#include "shell/Trace.h"
#include "shell/WindowCommands.h"

#include <QLineEdit>

TWindowFrameHostOfWindow::TWindowFrameHostOfWindow(TForm1& form)
    : form_(form)
{
}

bool TWindowFrameHostOfWindow::busy() const { return form_.programBusy(); }

bool TWindowFrameHostOfWindow::renameEditorVisible() const { return !form_.pages()->edtRename->isHidden(); }

void TWindowFrameHostOfWindow::RenameFinished() { form_.pages()->RenameFinished(); }

void TWindowFrameHostOfWindow::refreshAllDateRelevantThings() { form_.appointments()->refreshAllDateRelevantThings(); }

void TWindowFrameHostOfWindow::focusFirstTextField()
{
    try {
        // A null result leaves focus where it is, and any exception is only traced, so it never
        // reaches the frame.
        if (QWidget* field = form_.pages()->elements().getFirstTextFieldOfPage(form_.pages()->shownPage()))
            field->setFocus();
    } catch (...) {
        traceMessage(QStringLiteral("Exception"));
    }
}

// Applying the control bounds is done as a full relayout of the form.
void TWindowFrameHostOfWindow::applyControlBounds() { form_.relayout(); }

void TWindowFrameHostOfWindow::makeAllPagesDesign() { form_.pages()->elements().makeAllPagesDesign(); }

void TWindowFrameHostOfWindow::makeAllCategoriesVisible() { form_.categoryBar()->makeAllCategoriesVisible(); }

void TWindowFrameHostOfWindow::popupMainMenu(QPoint globalPos, QWidget*)
{
    platform::popupMenu(form_.windowCommands()->surface().pmnMainMenu, globalPos);
}
