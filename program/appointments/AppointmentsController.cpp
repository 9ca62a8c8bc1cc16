#include "AppointmentsController.h"

#include "AppointmentGridPanel.h"
#include "Appointments.h"
#include "CalendarPanel.h"
#include "NextAppointmentBar.h"
#include "program/mainwindow/CVMainSRC.h"
#include "program/categories/CategoryStore.h"
#include "program/pages/PagesAndTabs.h"
#include "program/mainwindow/CommandRegistry.h"
#include "program/mainwindow/KeyTable.h"
#include "program/shell/MessageRoutines.h"

#include <QAction>
#include <QStackedWidget>
#include <QTimer>

TAppointmentsController::TAppointmentsController(TForm1& form, TAppointments& appointments)
    : QObject(&form)
    , grid(new TAppointmentGrid(reminderConfig, form.reminderConfigChanged, form.centralWidget()))
    , bar(new TNextAppointmentBar(form.centralWidget()))
    , calendar(new TCalendarPanel(form.centralWidget()))
    , commands(appointments)
    , form(form)
    , appointments(appointments)
{
    reminderConfig = defaultReminderConfig();
    wire();
    registerCommands();
}

TAppointmentsController::~TAppointmentsController()
{
    // The panels' hooks point here; they go with the controller.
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
    commands.showCommittedRow = [this](int index) {
        if (index < 0 || !grid->reminderVisible())
            return;
        grid->stgReminder->setRow(index + 1);
        grid->stgReminderClick();
        if (form.isVisible())
            grid->stgReminder->setFocus();
    };

    TAppointmentGridHooks& g = grid->hooks;
    g.reminderList = [this]() -> const std::vector<TReminderEntry>* {
        return appointments.list() ? &appointments.list()->entries() : nullptr;
    };
    g.testForReminderChange = [this] { return appointments.testForReminderChange(); };
    g.watcherOff = [this] {
        if (QTimer* timer = appointments.tmrReminder())
            timer->stop();
    };
    g.watcherOnWhenPending = [this] {
        if (appointments.started() && appointments.watcher().timerOn && appointments.tmrReminder())
            appointments.tmrReminder()->start();
    };
    g.notebookRect = [this] { return notebookRect(); };
    g.TerminEingebenEin = [this] { TerminEingebenEin(); };
    g.TerminBearbeitenEin = [this](int index) { changeAppointmentAt(index); };
    g.xpbDeleteDateClick = [this] { xpbDeleteDateClick(); };
    g.tbnCalendarclick = [this] { calendar->tbnCalendarclick(); };
    g.bringCalendarToFront = [this] {
        if (!calendar->isHidden())
            calendar->raise();
    };
    g.showFailure = [this](const QString& operation, const QString& message) {
        reportDrawFailure(operation, message);
    };

    TNextAppointmentBarHooks& b = bar->hooks;
    b.reminderConfig = [this] { return &reminderConfig; };
    b.firstAppointment = [this]() -> const TReminderEntry* {
        const TReminderList* l = appointments.list();
        return l && !l->entries().empty() ? &l->entries().front() : nullptr;
    };
    b.outerSize = [this] { return form.frameGeometry().size(); };
    b.reminderConfigChanged = [this] { form.reminderConfigChanged = true; };
    b.tbnReminderOnClick = [this] { grid->tbnReminderOnClick(); };
    b.showAppointmentPanelIfHidden = [this] { grid->ReminderEinblendenWennUnsichtbar(); };
    b.openReminderMenu = [this](QPoint globalPos) { grid->pmnReminder->popup(globalPos); };

    TCalendarPanelHooks& c = calendar->hooks;
    c.notebookRect = [this] { return notebookRect(); };
    c.appointmentPanelVisible = [this] { return grid->reminderVisible(); };
    c.showAppointmentPanel = [this] {
        grid->ReminderEin();
        form.reminderConfigChanged = true;
    };
    c.TerminEingebenEin = [this](QDate selected) { commands.TerminEingebenEin(selected); };
    c.newDate = [this] { TerminEingebenEin(); };

    TAppointmentHooks& a = appointments.hooks;
    a.loadReminderConfig = [this] { return loadReminderConfig(); };
    a.saveReminderConfig = [this] { saveReminderConfig(); };
    a.refreshReminder = [this] {
        grid->refreshReminder();
        grid->adjustAllColumnWidthsWithEvenSpace();
    };
    a.clearReminderSelection = [this] { grid->clearReminderSelection(); };
    a.RefreshPreviewDate = [this] { bar->RefreshPreviewDate(); };
    a.blinkPreviewDate = [this] { bar->blinkPreviewDate(); };
    a.previewDateAttention = [this] { return bar->previewDateAttention; };
    a.calendarSelectedDay = [this] { return calendar->calendarSelectedDay(); };
    a.setCalendarToToday = [this] { calendar->setCalendarToToday(); };

}

void TAppointmentsController::registerCommands()
{
    TCommandRegistry& c = *form.commands;
    c.add({{QStringLiteral("tbnReminderOnClick"), QStringLiteral("Appointments"), QStringLiteral("F8"),
               QStringLiteral("Open the reminder [F8]")},
        {QStringLiteral("tbnCalendarclick"), QStringLiteral("Calendar"), QStringLiteral("F7"),
            QStringLiteral("Open the calendar [F7]")},
        {QStringLiteral("xpbNewDateClick"), QStringLiteral("&New Date")},
        {QStringLiteral("TerminBearbeitenEin"), QStringLiteral("&Change")},
        {QStringLiteral("xpbDeleteDateClick"), QStringLiteral("&Delete")}});
    c.attach(QStringLiteral("tbnReminderOnClick"), this, [this] { grid->tbnReminderOnClick(); });
    c.attach(QStringLiteral("tbnCalendarclick"), this, [this] { calendar->tbnCalendarclick(); });
    c.attach(QStringLiteral("xpbNewDateClick"), this, [this] { TerminEingebenEin(); });
    c.attach(QStringLiteral("TerminBearbeitenEin"), this, [this] { changeSelectedAppointment(); });
    c.attach(QStringLiteral("xpbDeleteDateClick"), this, [this] { xpbDeleteDateClick(); });
    form.keys.add({{QKeyCombination(Qt::Key_F7), QStringLiteral("tbnCalendarclick")},
        {QKeyCombination(Qt::Key_F8), QStringLiteral("tbnReminderOnClick")},
        {QKeyCombination(Qt::SHIFT, Qt::Key_F8), QStringLiteral("tbnReminderOnClick")}});
}

void TAppointmentsController::reportDrawFailure(const QString& operation, const QString& message)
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

void TAppointmentsController::changeAppointmentAt(int index)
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
    changeAppointmentAt(row - 1);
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
