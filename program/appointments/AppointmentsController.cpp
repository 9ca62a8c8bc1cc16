#include "appointments/AppointmentsController.h"

#include "appointments/AppointmentGridPanel.h"
#include "appointments/Appointments.h"
#include "appointments/CalendarPanel.h"
#include "appointments/NextAppointmentBar.h"
#include "mainwindow/CVMainSRC.h"
#include "categories/CategoryStore.h"
#include "pages/PagesAndTabs.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/KeyTable.h"
#include "shell/MessageRoutines.h"
#include "mainwindow/RepairQuestionOfWindow.h"
#include "mainwindow/MainWindowState.h"
#include "shell/PluginsController.h"
#include "pages/FreeformEditor.h"
#include "categories/TextFieldKeys.h"
#include "categories/TextTools.h"
#include "library/CvExports.h"
#include "platform/Clock.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

TAppointmentsController::TAppointmentsController(TForm1& form)
    : QObject(&form)
    , ownedAppointments_(
          std::make_unique<TAppointments>(static_cast<TAppointmentsHost&>(*this), *form.state, *form.store,
              *form.repairQuestion))
    , grid(new TAppointmentGrid(*this, addMenuCommands(*form.commands), reminderConfig, form.reminderConfigChanged,
          form.windowLayout, form.centralWidget()))
    , bar(new TNextAppointmentBar(*this, form.windowLayout, form.centralWidget()))
    , calendar(new TCalendarPanel(*this, form.windowLayout, form.centralWidget()))
    , commands(*ownedAppointments_, [this](int index) { showCommittedRow(index); })
    , form(form)
    , appointments(*ownedAppointments_)
{
    reminderConfig = defaultReminderConfig();
    wire();
    registerCommands();
}

TAppointmentsController::~TAppointmentsController()
{
    // The panels' hosts point here; they go with the controller.
    delete bar;
    delete calendar;
    delete grid->pnlReminder;
    delete grid;
}

QRect TAppointmentsController::notebookRect() const
{
    return form.pages->ntbNotebook->geometry();
}

void TAppointmentsController::wire()
{
    commands.editAppointment = libraryAppointmentEditor([this] { return form.userData.userFontMain; },
        [this] { return form.userWindowStayOnTop; }, [this] { return uint64_t(form.winId()); });
    connect(calendar, &TCalendarPanel::shownChanged, grid, &TAppointmentGrid::setCalendarImagePressed);
}

void TAppointmentsController::showCommittedRow(int index)
{
    if (index < 0 || !grid->reminderVisible())
        return;
    grid->stgReminder->setRow(index + 1);
    grid->stgReminderClick();
    if (form.isVisible())
        grid->stgReminder->setFocus();
}

TAppointmentMenuCommands TAppointmentsController::addMenuCommands(TCommandRegistry& c)
{
    c.add({{QStringLiteral("xpbNewDateClick"), QStringLiteral("&New Date")},
        {QStringLiteral("TerminBearbeitenEin"), QStringLiteral("&Change"), QStringLiteral("Enter")},
        {QStringLiteral("xpbDeleteDateClick"), QStringLiteral("&Delete"), QStringLiteral("Del")},
        {QStringLiteral("mnuReminderConfigurationClick"), QStringLiteral("C&onfiguration"), QStringLiteral("F10")},
        {QStringLiteral("mnuReminderPrintPortraitClick"), QStringLiteral("Print Portrait")},
        {QStringLiteral("mnuReminderPrintLandscapeClick"), QStringLiteral("Print Landscape")}});
    return {c[QStringLiteral("xpbNewDateClick")], c[QStringLiteral("TerminBearbeitenEin")],
        c[QStringLiteral("xpbDeleteDateClick")], c[QStringLiteral("mnuReminderConfigurationClick")],
        c[QStringLiteral("mnuReminderPrintPortraitClick")], c[QStringLiteral("mnuReminderPrintLandscapeClick")]};
}

void TAppointmentsController::registerCommands()
{
    TCommandRegistry& c = *form.commands;
    c.add({{QStringLiteral("tbnReminderOnClick"), QStringLiteral("Appointments"), QStringLiteral("F8"),
               QStringLiteral("Open the reminder [F8]")},
        {QStringLiteral("tbnCalendarclick"), QStringLiteral("Calendar"), QStringLiteral("F7"),
            QStringLiteral("Open the calendar [F7]")}});
    c.attach(QStringLiteral("tbnReminderOnClick"), this, [this] { grid->tbnReminderOnClick(); });
    c.attach(QStringLiteral("tbnCalendarclick"), this, [this] { calendar->tbnCalendarclick(); });
    c.attach(QStringLiteral("xpbNewDateClick"), this, [this] { TerminEingebenEin(); });
    c.attach(QStringLiteral("TerminBearbeitenEin"), this, [this] { changeSelectedAppointment(); });
    c.attach(QStringLiteral("xpbDeleteDateClick"), this, [this] { xpbDeleteDateClick(); });
    c.attach(QStringLiteral("mnuReminderConfigurationClick"), this, [this] { form.LaunchConfigs(CONFIGPAGE_REMINDER); });
    // The menu's entries follow the list and the freeform editor.
    c.addStateRule([this, &c] {
        const TReminderList* l = appointments.list();
        const bool entries = l && !l->entries().empty();
        for (const char* name : {"TerminBearbeitenEin", "xpbDeleteDateClick", "mnuReminderPrintPortraitClick",
                 "mnuReminderPrintLandscapeClick"})
            c.setEnabled(QLatin1String(name), entries);
        c.setEnabled(QStringLiteral("mnuReminderConfigurationClick"), !form.state->freeformModeOn());
    });
    connect(grid->pmnReminder, &QMenu::aboutToShow, &c, &TCommandRegistry::updateStates);
}

void TAppointmentsController::showFailure(const QString& operation, const QString& message)
{
    // A cell that cannot be drawn fails at every paint; one box tells the user.
    if (drawFailureReported_)
        return;
    drawFailureReported_ = true;
    showGuardedException(operation, message);
}

void TAppointmentsController::TerminEingebenEin()
{
    commands.TerminEingebenEin(calendar->selectedDate());
}

void TAppointmentsController::TerminBearbeitenEin(int index)
{
    const TReminderList* l = appointments.list();
    if (!l || index < 0 || index >= int(l->entries().size()))
        return;
    commands.TerminBearbeitenEin(l->entries()[size_t(index)].entryId);
}

void TAppointmentsController::changeSelectedAppointment()
{
    const int row = grid->stgReminder->row();
    if (row < 1 || grid->stgReminder->cell(3, row).isEmpty())
        return;
    grid->selectedReminderRow = row - 1;
    TerminBearbeitenEin(row - 1);
}

void TAppointmentsController::xpbDeleteDateClick()
{
    // The appointment is taken by its identity now, before the question, so that a tick that re-sorts the
    // list while the question is open cannot make another one the victim.
    const TReminderList* l = appointments.list();
    const int row = grid->stgReminder->row();
    if (!l || row < 1 || row > int(l->entries().size()))
        return;
    commands.xpbDeleteDateClick(l->entries()[size_t(row - 1)].entryId, grid->stgReminder->cell(3, row));
}

const std::vector<TReminderEntry>* TAppointmentsController::reminderList() const
{
    return appointments.list() ? &appointments.list()->entries() : nullptr;
}

bool TAppointmentsController::testForReminderChange() { return appointments.testForReminderChange(); }

void TAppointmentsController::watcherOff()
{
    if (QTimer* timer = appointments.tmrReminder())
        timer->stop();
}

void TAppointmentsController::watcherOnWhenPending()
{
    if (appointments.started() && appointments.watcher().timerOn && appointments.tmrReminder())
        appointments.tmrReminder()->start();
}

int TAppointmentsController::headerFontSize() const
{
    return form.freeformEditor ? form.freeformEditor->xpbFreeformOkay->font().pointSize() : 0;
}

bool TAppointmentsController::freeformActive() const { return form.state->freeformModeOn(); }

void TAppointmentsController::leaveFreeform()
{
    if (form.freeformEditor)
        form.freeformEditor->xpbFreeformCancelClick();
}

void TAppointmentsController::tbnCalendarclick() { calendar->tbnCalendarclick(); }

bool TAppointmentsController::appointmentPanelVisible() const { return grid->reminderVisible(); }

void TAppointmentsController::showAppointmentPanel()
{
    grid->ReminderEin();
    form.reminderConfigChanged = true;
}

void TAppointmentsController::TerminEingebenEin(QDate selected) { commands.TerminEingebenEin(selected); }

void TAppointmentsController::newDate() { TerminEingebenEin(); }

TTextFieldControl* TAppointmentsController::activeTextField() const { return form.textTools->activeTextField(); }

TTextFieldControl* TAppointmentsController::lastVisibleTextField() const
{
    return form.pages->elements().getLastVisibleTextFieldOfPage(form.pages->shownPage());
}

void TAppointmentsController::InsertDateInRich(TTextFieldControl* field) { form.textTools->InsertDateInRich(field); }

void TAppointmentsController::ensureInternationalized() { form.Internationalization(); }

void TAppointmentsController::bringCalendarToFront()
{
    if (!calendar->isHidden())
        calendar->raise();
}

QDate TAppointmentsController::today() const { return platform::now().date(); }

bool TAppointmentsController::searchRunning() const { return form.state->searchRunning(); }

void TAppointmentsController::refreshReminder()
{
    grid->refreshReminder();
    grid->adjustAllColumnWidthsWithEvenSpace();
}

void TAppointmentsController::clearReminderSelection() { grid->clearReminderSelection(); }
void TAppointmentsController::RefreshPreviewDate() { bar->RefreshPreviewDate(); }
void TAppointmentsController::blinkPreviewDate() { bar->blinkPreviewDate(); }
bool TAppointmentsController::previewDateAttention() const { return bar->previewDateAttention; }
int TAppointmentsController::calendarSelectedDay() const { return calendar->calendarSelectedDay(); }
void TAppointmentsController::setCalendarToToday() { calendar->setCalendarToToday(); }

void TAppointmentsController::loadPlugins()
{
    // The timer program of slot 3 is looked up in the list read just before.
    form.plugins->loadPlugins();
}

void TAppointmentsController::showAlarmPopup(const TAlarmRequest& request)
{
    libraryAlarmPopup(form.userData.userFontMain, uint64_t(form.winId()))(request);
}

TReminderConfig& TAppointmentsController::barConfig() { return reminderConfig; }

const TReminderEntry* TAppointmentsController::firstAppointment() const
{
    const TReminderList* l = appointments.list();
    return l && !l->entries().empty() ? &l->entries().front() : nullptr;
}

QSize TAppointmentsController::outerSize() const { return form.frameGeometry().size(); }
void TAppointmentsController::barConfigChanged() { form.reminderConfigChanged = true; }
void TAppointmentsController::toggleAppointmentPanel() { grid->tbnReminderOnClick(); }
void TAppointmentsController::showAppointmentPanelIfHidden() { grid->ReminderEinblendenWennUnsichtbar(); }
void TAppointmentsController::openReminderMenu(QPoint globalPos) { grid->pmnReminder->popup(globalPos); }

void TAppointmentsController::applyFontSizes()
{
    if (!calendar->isHidden())
        calendar->applyCalendarFontSize();
    if (!bar->isHidden())
        bar->applyPreviewDateFontSize();
    if (!grid->pnlReminder->isHidden())
        grid->applyReminderFontSize();
}

void TAppointmentsController::relayout()
{
    if (!grid->pnlReminder->isHidden())
        grid->layoutReminderPanel();
    if (!calendar->isHidden())
        calendar->layoutCalendarPanel();
    if (!bar->isHidden())
        bar->layoutPreviewDateBar();
}
