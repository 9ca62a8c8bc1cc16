/*
 * Answers the printing's questions from the main window. The answers cover the notes area's
 * widgets (the notebook, tab strip and scroll bar), the appointment panels and the reminder grid,
 * the category store and bar, the user's font and stay-on-top setting, and the window's native id.
 * Each answer is read from the form when it is asked for, so it reflects the window as it stands
 * at that moment. The host keeps only a reference, so the form must outlive it.
 */
#include "mainwindow/PrintCommandsHostOfWindow.h"

#include "appointments/AppointmentGridPanel.h"
#include "appointments/AppointmentsController.h"
#include "appointments/CalendarPanel.h"
#include "appointments/NextAppointmentBar.h"
#include "categories/CategoryStore.h"
#include "mainwindow/CVMainSRC.h"
#include "pages/PagesAndTabs.h"
#include "platform/TabStrip.h"
#include "shell/CategoryBar.h"

#include <QScrollBar>
#include <QStackedWidget>

QWidget* TPrintCommandsHostOfWindow::notebook() const
{
    return form_.pages()->ntbNotebook;
}

QWidget* TPrintCommandsHostOfWindow::tabStrip() const
{
    return form_.pages()->AdvTabSet;
}

QWidget* TPrintCommandsHostOfWindow::scrollBar() const
{
    return form_.pages()->scbScrollBar;
}

std::vector<QWidget*> TPrintCommandsHostOfWindow::overlayPanels() const
{
    const TAppointmentsController& area = *form_.appointmentsArea();
    // Three panels, in this order: the grid's reminder panel, the calendar and the
    // next-appointment bar.
    return {area.grid->pnlReminder, area.calendar, area.bar};
}

platform::StringGrid* TPrintCommandsHostOfWindow::reminderGrid() const
{
    return form_.appointmentsArea()->grid->stgReminder;
}

void TPrintCommandsHostOfWindow::SaveCategory()
{
    form_.store()->SaveCategory();
}

int TPrintCommandsHostOfWindow::getLinearCategoryNumber() const
{
    return form_.categoryBar()->getLinearCategoryNumber();
}

QString TPrintCommandsHostOfWindow::getCategoryName() const
{
    return form_.store()->getCategoryName();
}

QString TPrintCommandsHostOfWindow::userFontMain() const
{
    // Read from the user settings as they stand in memory, not from User.xml.
    return form_.userData.userFontMain;
}

bool TPrintCommandsHostOfWindow::userWindowStayOnTop() const
{
    return form_.userData.userWindowStayOnTop;
}

uint64_t TPrintCommandsHostOfWindow::mainHandle() const
{
    // The form's native window id, returned as an integer.
    return uint64_t(form_.winId());
}

QString TPrintCommandsHostOfWindow::fieldHeading(QWidget* textField) const
{
    // A field prints under its description line when that is shown, else under the page's title line.
    TElementModel& elements = form_.pages()->elements();
    // The field's page and element number together find its own description line.
    const int page = elements.getPageNumberOfCorvellumElement(textField);
    const int number = elements.getNumberOfCorvellumElement(textField);
    QLineEdit* description = elements.findDescriptionLine(page, number);
    if (TElementModel::isElementVisible(description))
        return description->text();
    QLineEdit* title = elements.findTitleLine(page);
    // With no title line the heading is empty.
    return title ? title->text() : QString();
}
