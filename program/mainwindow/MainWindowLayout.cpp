// Places the notebook, its tab strip and the category bar from the layout metrics of the window's size.
#include "mainwindow/CVMainSRC.h"

#include "pages/FreeformEditor.h"
#include "appointments/AppointmentsController.h"
#include "shell/CategoryBar.h"
#include "pages/PagesAndTabs.h"
#include "platform/TabStrip.h"
#include "shared/ZoomHelper.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>

void TForm1::relayout()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().height() : 768;
    // The window has no menu or status bar: its client area is the whole inside.
    updateMainWindowLayout(height(), width(), height(), screenHeight, state->toolBarsVisible());
    pages->ntbNotebook->setGeometry(elementRect(u"ntbNotebook"));
    pages->AdvTabSet->setGeometry(elementRect(u"AdvTabSet"));
    pages->scbScrollBar->setGeometry(elementRect(u"scbScrollBar"));
    const QRect newTab = elementRect(u"pnlNewTab");
    pages->imgNewTab->setGeometry(newTab);
    pages->imgNewTabDeactivated->setGeometry(newTab);
    const QRect deleteTab = elementRect(u"pnlDeleteTab");
    pages->imgDeleteTab->setGeometry(deleteTab);
    pages->imgDeleteTabDeactivated->setGeometry(deleteTab);
    categoryBar->layoutCategoryButtons();
    placeSkinPictures();
    if (freeformEditor->freeformModeOn())
        freeformEditor->placePanel();
    if (appointmentsArea)
        appointmentsArea->relayout();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    relayout();
    // Fixed designs follow the notebook's size. Qt delivers a hidden window's first resize only when it
    // is shown, after the category was loaded, so this also runs while starting up.
    pages->elements().makeAllPagesDesign();
}
