// The main window's printing: the commands' controller, the element menu's field print, the pages menu's
// page print and the category popup's preview.
#include "mainwindow/CVMainSRC.h"
#include "appointments/AppointmentGridPanel.h"
#include "appointments/AppointmentsController.h"
#include "appointments/CalendarPanel.h"
#include "appointments/NextAppointmentBar.h"

#include "appointments/Appointments.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowState.h"
#include "categories/CategoryStore.h"
#include "categories/ElementMenu.h"
#include "categories/PrintCommands.h"
#include "pages/PagesAndTabs.h"
#include "shell/CategoryBar.h"
#include "shell/MessageRoutines.h"
#include "platform/TabStrip.h"

#include <QScrollBar>
#include <QStackedWidget>

namespace {

// A field prints under its description line when that is shown, else under the page's title line.
QString fieldHeading(TElementModel& elements, QWidget* field)
{
    const int page = elements.getPageNumberOfCorvellumElement(field);
    const int number = elements.getNumberOfCorvellumElement(field);
    QLineEdit* description = elements.findDescriptionLine(page, number);
    if (TElementModel::isElementVisible(description))
        return description->text();
    QLineEdit* title = elements.findTitleLine(page);
    return title ? title->text() : QString();
}

} // namespace

void TForm1::createPrinting()
{
    printing = new TPrintCommands(dataPath, this);
    commands->add({{QStringLiteral("mnuShowPrintPreviewClick"), QStringLiteral("&Print Preview"), QStringLiteral("F6"),
                       QStringLiteral("Show print preview [F6]")},
        {QStringLiteral("mnuFeldDruckenClick"), QStringLiteral("&Printpreview Text")}});
}

void TForm1::wirePrinting()
{
    TPrintHooks& h = printing->hooks;
    h.notebook = [this] { return static_cast<QWidget*>(pages->ntbNotebook); };
    h.tabStrip = [this] { return static_cast<QWidget*>(pages->AdvTabSet); };
    h.scrollBar = [this] { return static_cast<QWidget*>(pages->scbScrollBar); };
    h.overlayPanels = [this] { return appointmentOverlayPanels(); };
    h.reminderGrid = [this] { return appointmentGrid(); };
    h.askYesNo = [](const QString& question) { return askYesNo(question); };
    h.showError = [](const QString& message) { showError(message); };
    h.leaveSpecialModes = [this] { leaveSpecialModes(); };
    h.SaveCategory = [this] { store->SaveCategory(); };
    h.getLinearCategoryNumber = [this] { return categoryBar->getLinearCategoryNumber(); };
    h.getCategoryName = [this] { return store->getCategoryName(); };
    h.userFontMain = [this] { return userData.userFontMain; };
    h.userWindowStayOnTop = [this] { return userData.userWindowStayOnTop; };
    h.mainHandle = [this] { return uint64_t(winId()); };
    h.fieldHeading = [this](QWidget* field) { return fieldHeading(pages->elements(), field); };

    commands->attach(QStringLiteral("mnuShowPrintPreviewClick"), this, [this] { mnuShowPrintPreviewClick(); });
    commands->attach(QStringLiteral("mnuFeldDruckenClick"), this,
        [this] { printing->mnuFeldDruckenClick(elementMenu->popupTextField()); });
    commands->addStateRule([this] {
        commands->setEnabled(QStringLiteral("mnuShowPrintPreviewClick"), !state->freeformModeOn());
    });
    pages->hooks.printPageColor = [this] { printing->mnuPrintPageColorClick(); };
    pages->hooks.printPageGreyscale = [this] { printing->mnuPrintPageGreyscaleClick(); };
    commands->add({QStringLiteral("PrintPreviewCategoryClick"), QStringLiteral("&Printpreview"), QStringLiteral("F6")});
    commands->attach(QStringLiteral("PrintPreviewCategoryClick"), this, [this] { PrintPreviewCategoryClick(); });
    connectGridPrinting(*appointmentsArea->grid, *printing);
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

// The panels that may lie over the notes area.
std::vector<QWidget*> TForm1::appointmentOverlayPanels() const
{
    return {appointmentsArea->grid->pnlReminder, appointmentsArea->calendar, appointmentsArea->bar};
}

platform::StringGrid* TForm1::appointmentGrid() const
{
    return appointmentsArea->grid->stgReminder;
}
