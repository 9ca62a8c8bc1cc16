/*
 * Forwards each request of the appointments to the main window it was given. It holds only a
 * reference to that window, and its owner deletes the appointments first when the window goes. The
 * window builds the freeform editor, text tools and plugins after the appointments.
 * activeTextField, InsertDateInRich and loadPlugins use the text tools or plugins without a check,
 * so they are only called once the window has built them.
 */
#include "mainwindow/AppointmentsControllerHostOfWindow.h"

#include "categories/TextTools.h"
#include "library/CvExports.h"
#include "mainwindow/CVMainSRC.h"
#include "pages/FreeformEditor.h"
#include "shell/PluginsController.h"

#include <QPushButton>

TAppointmentsControllerHostOfWindow::TAppointmentsControllerHostOfWindow(TForm1& form)
    : form_(form)
{
}

void TAppointmentsControllerHostOfWindow::relayout()
{
    form_.relayout();
}

void TAppointmentsControllerHostOfWindow::Internationalization()
{
    form_.Internationalization();
}

void TAppointmentsControllerHostOfWindow::openReminderConfiguration()
{
    form_.LaunchConfigs(CONFIGPAGE_REMINDER);
}

int TAppointmentsControllerHostOfWindow::freeformButtonFontSize() const
{
    // Zero while the window has no freeform editor yet; otherwise the point size of the
    // xpbFreeformOkay button's font.
    return form_.freeformEditor() ? form_.freeformEditor()->xpbFreeformOkay->font().pointSize() : 0;
}

TTextFieldControl* TAppointmentsControllerHostOfWindow::activeTextField() const
{
    return form_.textTools()->activeTextField();
}

void TAppointmentsControllerHostOfWindow::InsertDateInRich(TTextFieldControl* field)
{
    form_.textTools()->InsertDateInRich(field);
}

// The timer program of slot 3 is looked up in the list read just before.
void TAppointmentsControllerHostOfWindow::loadPlugins()
{
    form_.plugins()->loadPlugins();
}
