/*
 * Implements the four host interfaces that the appointment list, grid, next-appointment bar and
 * calendar panel ask for, mostly by passing each call on to a sibling panel, the pages or the
 * window host. The constructor builds the appointment list first, then the three panels on the
 * central widget, then the commands, which act on the list and call showCommittedRow after a
 * change; wire and registerCommands then connect the signals and the named commands. The grid, bar
 * and calendar are raw pointers that the destructor deletes in a fixed order. Commands that act on
 * one appointment take its entryId from the list at the moment of the action, not a row number.
 */
#include "appointments/AppointmentsController.h"

#include "platform/TabStrip.h"

#include "appointments/AppointmentGridPanel.h"
#include "appointments/Appointments.h"
#include "appointments/CalendarPanel.h"
#include "appointments/NextAppointmentBar.h"
#include "pages/PagesAndTabs.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/KeyTable.h"
#include "shell/MessageRoutines.h"
#include "mainwindow/MainWindowState.h"
#include "categories/TextFieldKeys.h"
#include "library/CvExports.h"
#include "shared/LoadSaveUser.h"
#include "platform/Clock.h"
#include "platform/MenuPopup.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

// Members are initialised in declaration order, and ownedAppointments_ is declared first, so the
// list exists before the grid, bar, calendar and commands are built. addMenuCommands runs here,
// inside the grid's argument list, so the six menu commands are registered before registerCommands
// attaches their handlers.
TAppointmentsController::TAppointmentsController(QMainWindow& window, TAppointmentsControllerHost& host,
    TCommandRegistry& registry, TMainWindowState& state, TEmergencyExit& emergencyExit, TSettingsRepair& repair,
    TPagesAndTabs& pages, const TWindowLayout& layout, const TUser& userData, const QString& dataPath,
    bool& reminderConfigChanged)
    : QObject(&window)
    , ownedAppointments_(
          std::make_unique<TAppointments>(static_cast<TAppointmentsHost&>(*this), state, emergencyExit, repair))
    , grid(new TAppointmentGrid(*this, addMenuCommands(registry), reminderConfig, reminderConfigChanged, layout,
          window.centralWidget()))
    , bar(new TNextAppointmentBar(*this, layout, window.centralWidget()))
    , calendar(new TCalendarPanel(*this, layout, window.centralWidget()))
    , commands(*ownedAppointments_, [this](int index) { showCommittedRow(index); })
    , window_(window)
    , host_(host)
    , registry_(registry)
    , state_(state)
    , emergencyExit_(emergencyExit)
    , repair_(repair)
    , pages_(pages)
    , userData_(userData)
    , dataPath_(dataPath)
    , reminderConfigChanged_(reminderConfigChanged)
    , appointments(*ownedAppointments_)
{
    // The configuration is set to its defaults in the body, after the panels are built and before
    // wiring and command registration run.
    reminderConfig = defaultReminderConfig();
    wire();
    registerCommands();
}

TAppointmentsController::~TAppointmentsController()
{
    // The panels' hosts point here; they go with the controller.
    delete bar;
    delete calendar;
    // The grid first: it follows the application's focus changes, and the panel's widgets give up the
    // focus while they are destroyed.
    QWidget* panel = grid->pnlReminder;
    delete grid;
    delete panel;
}

QRect TAppointmentsController::notebookRect() const
{
    return pages_.ntbNotebook->geometry();
}

void TAppointmentsController::wire()
{
    // The editor is given lambdas rather than values, so each call reads the main font, the
    // stay-on-top setting and the window id as they stand at that moment.
    commands.editAppointment = libraryAppointmentEditor([this] { return userData_.userFontMain; },
        [this] { return userData_.userWindowStayOnTop; }, [this] { return uint64_t(window_.winId()); });
    // CalendarEin and CalendarAus emit shownChanged, so the grid's calendar image button follows
    // whether the calendar is shown.
    connect(calendar, &TCalendarPanel::shownChanged, grid, &TAppointmentGrid::setCalendarImagePressed);
    // Each time the calendar raises itself, the bar is raised after it and stays on top.
    connect(calendar, &TCalendarPanel::broughtToFront, this, [this] { keepBarInFront(); });
    connect(pages_.AdvTabSet, &platform::TabStrip::tabsChanged, bar, &TNextAppointmentBar::followPageTabs);
}

// Grid rows are one above list indices, because row 0 holds no entry: list index 0 selects row 1.
// A negative index or a hidden panel does nothing, and focus is taken only while the window is
// visible.
void TAppointmentsController::showCommittedRow(int index)
{
    if (index < 0 || !grid->reminderVisible())
        return;
    grid->stgReminder->setRow(index + 1);
    grid->stgReminderClick();
    if (window_.isVisible())
        grid->stgReminder->setFocus();
}

// Static, because it runs inside the member initialiser list. It registers each command with a
// name, a caption and an optional shortcut, and hands the grid what the registry returns for each
// of the six.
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

// The toolbar commands carry a caption, a shortcut and a tooltip, and their handlers call the grid
// and the calendar directly.
void TAppointmentsController::registerCommands()
{
    TCommandRegistry& c = registry_;
    c.add({{QStringLiteral("tbnReminderOnClick"), QStringLiteral("Appointments"), QStringLiteral("F8"),
               QStringLiteral("Open the reminder [F8]")},
        {QStringLiteral("tbnCalendarclick"), QStringLiteral("Calendar"), QStringLiteral("F7"),
            QStringLiteral("Open the calendar [F7]")}});
    c.attach(QStringLiteral("tbnReminderOnClick"), this, [this] { grid->tbnReminderOnClick(); });
    c.attach(QStringLiteral("tbnCalendarclick"), this, [this] { calendar->tbnCalendarclick(); });
    // The calendar menu's "Insert selected date", which Alt+D runs in the calendar.
    c.add({{QStringLiteral("cldCalendarDblClick")}});
    c.attach(QStringLiteral("cldCalendarDblClick"), this, [this] { calendar->cldCalendarDblClick(); });
    // These handlers attach to commands that addMenuCommands registered during construction.
    c.attach(QStringLiteral("xpbNewDateClick"), this, [this] { TerminEingebenEin(); });
    c.attach(QStringLiteral("TerminBearbeitenEin"), this, [this] { changeSelectedAppointment(); });
    c.attach(QStringLiteral("xpbDeleteDateClick"), this, [this] { xpbDeleteDateClick(); });
    c.attach(QStringLiteral("mnuReminderConfigurationClick"), this, [this] { host_.openReminderConfiguration(); });
    // The menu's entries follow the list and the freeform editor.
    c.addStateRule([this, &c] {
        const TReminderList* l = appointments.list();
        const bool entries = l && !l->entries().empty();
        for (const char* name : {"TerminBearbeitenEin", "xpbDeleteDateClick", "mnuReminderPrintPortraitClick",
                 "mnuReminderPrintLandscapeClick"})
            c.setEnabled(QLatin1String(name), entries);
        c.setEnabled(QStringLiteral("mnuReminderConfigurationClick"), !state_.freeformModeOn());
        c.setEnabled(QStringLiteral("cldCalendarDblClick"), !appointmentPanelVisible());
    });
    // The enabled states are recomputed each time the reminder menu is about to open.
    connect(grid->pmnReminder, &QMenu::aboutToShow, &c, &TCommandRegistry::updateStates);
}

void TAppointmentsController::showFailure(const QString& operation, const QString& message)
{
    // A cell that cannot be drawn fails at every paint; one box tells the user.
    if (drawFailureReported_)
        return;
    drawFailureReported_ = true;
    // drawFailureReported_ is never reset, so only the first failure in the controller's lifetime
    // shows a box.
    showGuardedException(operation, message);
}

void TAppointmentsController::TerminEingebenEin()
{
    // The version without an argument starts the new appointment on the date selected in the
    // calendar.
    commands.TerminEingebenEin(calendar->selectedDate());
}

void TAppointmentsController::TerminBearbeitenEin(int index)
{
    // An index outside the list, or a missing list, is ignored. The entry is passed on by its
    // entryId, not by its position.
    const TReminderList* l = appointments.list();
    if (!l || index < 0 || index >= int(l->entries().size()))
        return;
    commands.TerminBearbeitenEin(l->entries()[size_t(index)].entryId);
}

void TAppointmentsController::changeSelectedAppointment()
{
    const int row = grid->stgReminder->row();
    // Row 0 is rejected, and so is a row whose column 3 cell is empty; either means no appointment
    // is selected.
    if (row < 1 || grid->stgReminder->cell(3, row).isEmpty())
        return;
    // selectedReminderRow stores the list index (row minus one).
    grid->selectedReminderRow = row - 1;
    TerminBearbeitenEin(row - 1);
}

void TAppointmentsController::xpbDeleteDateClick()
{
    // The appointment is taken by its identity now, before the question, so that a tick that re-sorts the
    // list while the question is open cannot make another one the victim.
    const TReminderList* l = appointments.list();
    const int row = grid->stgReminder->row();
    // The upper bound uses the list size, so row - 1 is always a valid index into the entries.
    if (!l || row < 1 || row > int(l->entries().size()))
        return;
    commands.xpbDeleteDateClick(l->entries()[size_t(row - 1)].entryId, grid->stgReminder->cell(3, row));
}

const std::vector<TReminderEntry>* TAppointmentsController::reminderList() const
{
    // Null before start, because the list only exists once start has run.
    return appointments.list() ? &appointments.list()->entries() : nullptr;
}

bool TAppointmentsController::testForReminderChange()
{
    return appointments.testForReminderChange();
}

void TAppointmentsController::watcherOff()
{
    if (QTimer* timer = appointments.tmrReminder())
        timer->stop();
}

void TAppointmentsController::watcherOnWhenPending()
{
    // The timer restarts only after start and only when the watcher's timerOn flag says an event
    // is pending. A paused watcher with nothing pending stays off.
    if (appointments.started() && appointments.watcher().timerOn && appointments.tmrReminder())
        appointments.tmrReminder()->start();
}

int TAppointmentsController::headerFontSize() const
{
    return host_.freeformButtonFontSize();
}

void TAppointmentsController::tbnCalendarclick()
{
    calendar->tbnCalendarclick();
}

bool TAppointmentsController::appointmentPanelVisible() const
{
    return grid->reminderVisible();
}

void TAppointmentsController::showAppointmentPanel()
{
    // The panel's visibility is part of ReminderConfig.xml, so the window's changed flag for that
    // file is set.
    grid->ReminderEin();
    reminderConfigChanged_ = true;
}

void TAppointmentsController::TerminEingebenEin(QDate selected)
{
    commands.TerminEingebenEin(selected);
}

void TAppointmentsController::newDate()
{
    TerminEingebenEin();
}

TTextFieldControl* TAppointmentsController::activeTextField() const
{
    return host_.activeTextField();
}

TTextFieldControl* TAppointmentsController::lastVisibleTextField() const
{
    return pages_.elements().getLastVisibleTextFieldOfPage(pages_.shownPage());
}

void TAppointmentsController::InsertDateInRich(TTextFieldControl* field)
{
    host_.InsertDateInRich(field);
}

void TAppointmentsController::ensureInternationalized()
{
    host_.Internationalization();
}

void TAppointmentsController::bringCalendarToFront()
{
    // The calendar is raised only when shown. The bar is raised afterwards in either case, so it
    // ends above the calendar.
    if (!calendar->isHidden())
        calendar->raise();
    keepBarInFront();
}

void TAppointmentsController::keepBarInFront()
{
    // The bar floats over everything else on the window, the panels included.
    if (!bar->isHidden())
        bar->raise();
}

QDate TAppointmentsController::today() const
{
    return platform::now().date();
}

bool TAppointmentsController::searchRunning() const
{
    return state_.searchRunning();
}

void TAppointmentsController::refreshReminder()
{
    grid->refreshReminder();
    // After the grid is refilled, the column widths are spread evenly again.
    grid->adjustAllColumnWidthsWithEvenSpace();
}

void TAppointmentsController::clearReminderSelection()
{
    grid->clearReminderSelection();
}
void TAppointmentsController::RefreshPreviewDate()
{
    bar->RefreshPreviewDate();
}
void TAppointmentsController::blinkPreviewDate()
{
    bar->blinkPreviewDate();
}
void TAppointmentsController::restPreviewDate()
{
    bar->restPreviewDate();
}
bool TAppointmentsController::previewDateAttention() const
{
    return bar->previewDateAttention;
}
int TAppointmentsController::calendarSelectedDay() const
{
    return calendar->calendarSelectedDay();
}
void TAppointmentsController::setCalendarToToday()
{
    calendar->setCalendarToToday();
}

void TAppointmentsController::loadPlugins()
{
    host_.loadPlugins();
}

void TAppointmentsController::showAlarmPopup(const TAlarmRequest& request)
{
    // The popup is built for each alarm, with the current main font and window id.
    libraryAlarmPopup(userData_.userFontMain, uint64_t(window_.winId()))(request);
}

TReminderConfig& TAppointmentsController::barConfig()
{
    return reminderConfig;
}

const TReminderEntry* TAppointmentsController::firstAppointment() const
{
    const TReminderList* l = appointments.list();
    return l && !l->entries().empty() ? &l->entries().front() : nullptr;
}

QSize TAppointmentsController::outerSize() const
{
    return window_.frameGeometry().size();
}
void TAppointmentsController::barConfigChanged()
{
    reminderConfigChanged_ = true;
}
QRect TAppointmentsController::pageTabsRect() const
{
    // The union of all tab rectangles, clipped to the strip's visible area. A hidden strip, or no
    // visible tab, gives an empty rect. Otherwise the rect is mapped into the bar's parent
    // coordinates, the same coordinates the bar is placed in.
    const platform::TabStrip* strip = pages_.AdvTabSet;
    QRect tabs;
    for (int i = 0; i < strip->count(); ++i)
        tabs |= strip->tabRect(i); // empty for the tabs scrolled away
    tabs &= strip->rect();
    if (tabs.isEmpty() || strip->isHidden())
        return {};
    return QRect(strip->mapTo(bar->parentWidget(), tabs.topLeft()), tabs.size());
}
QRect TAppointmentsController::deletePageButtonRect() const
{
    // The greyed twin stands at the same place while a page cannot be deleted.
    for (const QWidget* button :
        std::initializer_list<const QWidget*>{pages_.imgDeleteTab, pages_.imgDeleteTabDeactivated})
        if (!button->isHidden())
            return QRect(button->parentWidget()->mapTo(bar->parentWidget(), button->pos()), button->size());
    // Neither button is shown, so there is no area to report.
    return {};
}
void TAppointmentsController::toggleAppointmentPanel()
{
    grid->tbnReminderOnClick();
}
void TAppointmentsController::showAppointmentPanelIfHidden()
{
    grid->ReminderEinblendenWennUnsichtbar();
}
void TAppointmentsController::openReminderMenu(QPoint globalPos)
{
    platform::showMenu(grid->pmnReminder, globalPos);
}

void TAppointmentsController::applyFontSizes()
{
    // Only the panels that are shown change their fonts. The calendar applies its font and layout
    // itself in CalendarEin when it is shown.
    if (!calendar->isHidden())
        calendar->applyCalendarFontSize();
    if (!bar->isHidden())
        bar->applyPreviewDateFontSize();
    if (!grid->pnlReminder->isHidden())
        grid->applyReminderFontSize();
}

void TAppointmentsController::relayout()
{
    // Only the panels that are shown are laid out again.
    if (!grid->pnlReminder->isHidden())
        grid->layoutReminderPanel();
    if (!calendar->isHidden())
        calendar->layoutCalendarPanel();
    if (!bar->isHidden())
        bar->layoutPreviewDateBar();
}
