// Places the notebook, its tab strip and the category bar from the layout metrics of the window's size.
#include "mainwindow/CVMainSRC.h"

#include "pages/FreeformEditor.h"
#include "appointments/AppointmentsController.h"
#include "shell/CategoryBar.h"
#include "shell/WindowFrame.h"
#include "shell/CommandSurface.h"
#include "shell/ToolBarRow.h"
#include "shell/WindowCommands.h"
#include "pages/PagesAndTabs.h"
#include "platform/TabStrip.h"
#include "shared/ZoomHelper.h"
#include "shell/WindowOutline.h"
#include "pages/PageTable.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>

void TForm1::computeZoom()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().height() : 768;
    // The window has no menu or status bar: its client area is the whole inside.
    windowLayout_.metrics
        = computeMainWindowLayout(height(), width(), height(), screenHeight, state_->toolBarsVisible());
}

void TForm1::relayout()
{
    computeZoom();
    // While the user drags the window's edge the notebook follows only once the movement pauses.
    if (state_->windowSizing()) {
        tmrAntiFlackern_->start();
    } else {
        tmrAntiFlackern_->stop();
        pages_->ntbNotebook->setGeometry(elementRect(windowLayout_.metrics, u"ntbNotebook"));
    }
    pages_->AdvTabSet->setGeometry(elementRect(windowLayout_.metrics, u"AdvTabSet"));
    pages_->AdvTabSet->setStartMargin(getTabStartMargin(windowLayout_.metrics));
    pages_->AdvTabSet->setTabMarginLeft(getTabMarginLeft(windowLayout_.metrics));
    pages_->AdvTabSet->setTabMarginRight(getTabMarginRight(windowLayout_.metrics));
    pages_->scbScrollBar->setGeometry(elementRect(windowLayout_.metrics, u"scbScrollBar"));
    const QRect newTab = elementRect(windowLayout_.metrics, u"pnlNewTab");
    pages_->imgNewTab->setGeometry(newTab);
    pages_->imgNewTabDeactivated->setGeometry(newTab);
    const QRect deleteTab = elementRect(windowLayout_.metrics, u"pnlDeleteTab");
    pages_->imgDeleteTab->setGeometry(deleteTab);
    pages_->imgDeleteTabDeactivated->setGeometry(deleteTab);
    categoryBar_->layoutCategoryButtons();
    if (frame_)
        frame_->layoutPictures();
    placeSkinPictures();
    TCommandSurface& surface = windowCommands_->surface();
    surface.tbrBigToolBar->setGeometry(elementRectExtra(windowLayout_.metrics, u"tbrBigToolBar"));
    surface.tbrSmallToolBar->setGeometry(elementRectExtra(windowLayout_.metrics, u"tbrSmallToolBar"));
    surface.pnlMenuAufZu->setGeometry(elementRectExtra(windowLayout_.metrics, u"pnlMenuAufZu"));
    surface.pnlMenuAufZu->raise();
    windowCommands_->imgMenuStayOnTop->setGeometry(elementRect(windowLayout_.metrics, u"pnlImageMainMenu"));
    if (userData.userSearchWindowPosition == TOPLEFT)
        placeSearchBoxLeft();
    else
        placeSearchBoxRight();
    if (freeformEditor_->freeformModeOn())
        freeformEditor_->placePanel();
    if (appointmentsArea_)
        appointmentsArea_->relayout();
    setMask(roundedWindowOutline(width(), height()));
    FormResizeOnlyFonts();
}

void TForm1::tmrAntiFlackernTimer()
{
    tmrAntiFlackern_->stop();
    pages_->ntbNotebook->setGeometry(elementRect(windowLayout_.metrics, u"ntbNotebook"));
}

namespace {

// The search box, its start button and the lettering, placed by the rectangles of one side.
void placeSearchBox(const TLayoutMetrics& m, QWidget* client, const char16_t* suffix, const char16_t* letteringRect)
{
    for (const char16_t* name : {u"edtSearchBox", u"JvPanelStartSearch"})
        if (QWidget* w = client->findChild<QWidget*>(QString::fromUtf16(name)))
            w->setGeometry(suffix ? elementRectExtra(m, QString::fromUtf16(name) + QString::fromUtf16(suffix))
                                  : elementRect(m, QString::fromUtf16(name)));
    QWidget* lettering = client->findChild<QWidget*>(QStringLiteral("imgSchriftzug"));
    if (lettering && !lettering->isHidden())
        lettering->setGeometry(suffix ? elementRectExtra(m, QString::fromUtf16(letteringRect))
                                      : elementRect(m, QString::fromUtf16(letteringRect)));
}

} // namespace

void TForm1::placeSearchBoxLeft()
{
    placeSearchBox(windowLayout_.metrics, centralWidget(), u"LEFT", u"imgSchriftzugSEARCHBOX_LEFT");
}

void TForm1::placeSearchBoxRight()
{
    placeSearchBox(windowLayout_.metrics, centralWidget(), nullptr, u"imgSchriftzug");
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Both modes freeze the window's size; a size forced on it anyway must not lay the pages out again,
    // which would undo the frames being edited and shrink the field that fills the page.
    if (state_->freeformModeOn() || state_->maximizeModeOn())
        return;
    if (!pages_->edtRename->isHidden()) {
        pages_->RenameFinished();
        QCoreApplication::processEvents();
    }
    relayout();
    // Fixed designs follow the notebook's size. Qt delivers a hidden window's first resize only when it
    // is shown, after the category was loaded, so this also runs while starting up. While the edge is
    // dragged only the shown page follows; sizing's end lays out every page.
    const int page = pages_->shownPage();
    if (state_->windowSizing() && page >= 1)
        pages_->elements().makePageDesign(page, pages_->pageTable[page].designCode);
    else
        pages_->elements().makeAllPagesDesign();
}
