// The popup menu of the notes area: a right click on the shown page beside its elements.
#include "pages/PagesAndTabs.h"

#include "mainwindow/MainWindowState.h"
#include "platform/MenuPopup.h"

#include <QMenu>
#include <QStackedWidget>

void TPagesAndTabs::buildNotebookMenu()
{
    pmnNotebook->setObjectName(QStringLiteral("pmnNotebook"));
    // F5 as text only: the main window's keys handle F5 itself.
    mnuFreeformDesignNotebook = pmnNotebook->addAction(QStringLiteral("Freeform Design\tF5"));
    mnuFreeformDesignNotebook->setObjectName(QStringLiteral("mnuFreeformDesignNotebook"));
    mnuPageDesignNotebook = pmnNotebook->addAction(QStringLiteral("Page &Design"));
    mnuPageDesignNotebook->setObjectName(QStringLiteral("mnuPageDesignNotebook"));
    connect(pmnNotebook, &QMenu::aboutToShow, this, &TPagesAndTabs::pmnNotebookPopup);

    // The elements answer a right click with their own menu; what they leave reaches the notebook.
    ntbNotebook->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ntbNotebook, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { platform::popupMenu(pmnNotebook, ntbNotebook->mapToGlobal(pos)); });
}

void TPagesAndTabs::pmnNotebookPopup()
{
    const bool free = !state_.freeformModeOn() && !state_.maximizeModeOn();
    mnuFreeformDesignNotebook->setEnabled(free);
    mnuPageDesignNotebook->setEnabled(free);
}
