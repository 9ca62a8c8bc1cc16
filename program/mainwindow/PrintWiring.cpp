// The main window's printing: the commands' controller, the element menu's field print, the pages menu's
// page print and the category popup's preview.
#include "mainwindow/CVMainSRC.h"

#include "categories/ElementMenu.h"
#include "categories/PrintCommands.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowState.h"
#include "mainwindow/PrintCommandsHostOfWindow.h"
#include "pages/PagesAndTabs.h"
#include "shell/CategoryBar.h"

void TForm1::createPrinting()
{
    auto* printingHost = new TPrintCommandsHostOfWindow(*this);
    printing = new TPrintCommands(*printingHost, *state, dataPath, this);
    printingHost->setParent(printing); // lives as long as the printing it answers
    commands->add({{QStringLiteral("mnuShowPrintPreviewClick"), QStringLiteral("&Print Preview"), QStringLiteral("F6"),
                       QStringLiteral("Show print preview [F6]")},
        {QStringLiteral("mnuFeldDruckenClick"), QStringLiteral("&Printpreview Text")}});
}

void TForm1::wirePrinting()
{
    commands->attach(QStringLiteral("mnuShowPrintPreviewClick"), this, [this] { mnuShowPrintPreviewClick(); });
    commands->attach(QStringLiteral("mnuFeldDruckenClick"), this,
        [this] { printing->mnuFeldDruckenClick(elementMenu->popupTextField()); });
    commands->addStateRule([this] {
        commands->setEnabled(QStringLiteral("mnuShowPrintPreviewClick"), !state->freeformModeOn());
    });
    commands->add({{QStringLiteral("mnuPrintPageColorClick"), QStringLiteral("&Print Page (Color)")},
        {QStringLiteral("mnuPrintPageGreyscaleClick"), QStringLiteral("Print Page (&Greyscale)")}});
    commands->attach(QStringLiteral("mnuPrintPageColorClick"), printing, [this] { printing->mnuPrintPageColorClick(); });
    commands->attach(QStringLiteral("mnuPrintPageGreyscaleClick"), printing,
        [this] { printing->mnuPrintPageGreyscaleClick(); });
    commands->add({QStringLiteral("PrintPreviewCategoryClick"), QStringLiteral("&Printpreview"), QStringLiteral("F6")});
    commands->attach(QStringLiteral("PrintPreviewCategoryClick"), this, [this] { PrintPreviewCategoryClick(); });
    commands->attach(QStringLiteral("mnuReminderPrintPortraitClick"), printing,
        [this] { printing->mnuReminderPrintPortraitClick(); });
    commands->attach(QStringLiteral("mnuReminderPrintLandscapeClick"), printing,
        [this] { printing->mnuReminderPrintLandscapeClick(); });
}

void TForm1::mnuShowPrintPreviewClick()
{
    printing->mnuShowPrintPreviewClick();
}

void TForm1::PrintPreviewCategoryClick()
{
    // The category of the popup is selected and loaded first.
    if (categoryBar->popupButton)
        categoryBar->btnCategoryClick(categoryBar->popupButton);
    mnuShowPrintPreviewClick();
}
