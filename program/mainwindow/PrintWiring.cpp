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
    // The host is built first because the controller takes it by reference. It can be parented
    // only after this line, once the controller exists.
    printing_ = new TPrintCommands(*printingHost, *state_, dataPath, this);
    printingHost->setParent(printing_); // lives as long as the printing it answers
    // Names, captions, shortcut and hint. wirePrinting attaches its handlers by these same names,
    // so this registration comes first.
    commands_->add({{QStringLiteral("mnuShowPrintPreviewClick"), QStringLiteral("&Print Preview"), QStringLiteral("F6"),
                        QStringLiteral("Show print preview [F6]")},
        {QStringLiteral("mnuFeldDruckenClick"), QStringLiteral("&Printpreview Text")}});
}

void TForm1::wirePrinting()
{
    commands_->attach(QStringLiteral("mnuShowPrintPreviewClick"), this, [this] { mnuShowPrintPreviewClick(); });
    // The text field is read when the command fires, so it is the one the element menu was last
    // opened on.
    commands_->attach(QStringLiteral("mnuFeldDruckenClick"), this,
        [this] { printing_->mnuFeldDruckenClick(elementMenu_->popupTextField()); });
    // Print preview is disabled while freeform mode is on.
    commands_->addStateRule(
        [this] { commands_->setEnabled(QStringLiteral("mnuShowPrintPreviewClick"), !state_->freeformModeOn()); });
    commands_->add({{QStringLiteral("mnuPrintPageColorClick"), QStringLiteral("&Print Page (Color)")},
        {QStringLiteral("mnuPrintPageGreyscaleClick"), QStringLiteral("Print Page (&Greyscale)")}});
    commands_->attach(QStringLiteral("mnuPrintPageColorClick"), printing_,
        [this] { printing_->mnuPrintPageColorClick(); });
    commands_->attach(QStringLiteral("mnuPrintPageGreyscaleClick"), printing_,
        [this] { printing_->mnuPrintPageGreyscaleClick(); });
    // This uses the same F6 shortcut as mnuShowPrintPreviewClick, and both commands end in the
    // same preview.
    commands_->add(
        {QStringLiteral("PrintPreviewCategoryClick"), QStringLiteral("&Printpreview"), QStringLiteral("F6")});
    commands_->attach(QStringLiteral("PrintPreviewCategoryClick"), this, [this] { PrintPreviewCategoryClick(); });
    commands_->attach(QStringLiteral("mnuReminderPrintPortraitClick"), printing_,
        [this] { printing_->mnuReminderPrintPortraitClick(); });
    commands_->attach(QStringLiteral("mnuReminderPrintLandscapeClick"), printing_,
        [this] { printing_->mnuReminderPrintLandscapeClick(); });
}

// The form's own entry to the preview, used by the F6 command and by the category popup.
void TForm1::mnuShowPrintPreviewClick()
{
    printing_->mnuShowPrintPreviewClick();
}

// Without a popup button, the preview shows whichever category is already loaded.
void TForm1::PrintPreviewCategoryClick()
{
    // The category of the popup is selected and loaded first.
    if (categoryBar_->popupButton)
        categoryBar_->btnCategoryClick(categoryBar_->popupButton);
    mnuShowPrintPreviewClick();
}
