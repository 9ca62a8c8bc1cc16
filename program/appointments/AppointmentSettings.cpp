// The settings files of the appointment panel, the next-appointment bar (ReminderConfig.xml) and the
// calendar panel (Calendar.xml): loaded at start, applied to the panels, written when they changed.
#include "appointments/AppointmentsController.h"

#include "appointments/AppointmentGridPanel.h"
#include "appointments/Appointments.h"
#include "appointments/CalendarPanel.h"
#include "appointments/NextAppointmentBar.h"
#include "mainwindow/MainWindowState.h"
#include "categories/CategoryStore.h"
#include "categories/EmergencyExit.h"
#include "shell/MessageRoutines.h"
#include "shell/Trace.h"
#include "shell/RepairQuestion.h"

namespace {
// The two %s placeholders are kept as they are, and the sentence is inserted after the first one.
QString repairDescription(const QString& sentence)
{
    return QStringLiteral("File \"%s\"") + sentence + QStringLiteral("\r\n\r\nThis error has been found:\r\n%s");
}

// Only these states lead to the repair question. A missing file gets the defaults, and a locked
// file ends the program.
bool damaged(TInternalLoadSaveState state)
{
    return state == RESULT_ERRORINDEX || state == RESULT_ERRORPARSE || state == RESULT_ERROREMPTY;
}
} // namespace

bool TAppointmentsController::loadReminderConfig()
{
    const QString path = dataPath_ + QStringLiteral("ReminderConfig.xml");
    // Replaces the whole config, including its load state, before that state is checked.
    reminderConfig = loadReminderConfigFile(path);
    const TInternalLoadSaveState state = reminderConfig.reminderConfigInternalLoadSaveState;
    if (state == RESULT_ERRORLOCKED) {
        showLoadErrorLocked(path);
        // A locked settings file ends the program without saving. The false return also makes the
        // caller skip loading the appointments.
        emergencyExit_.NotfallExitNixSpeichern(false);
        return false;
    }
    if (state == RESULT_ERRORNOTEXISTS) {
        defaultReminderWindows();
    } else if (damaged(state)) {
        // If the user declines the repair, the load stops with the damaged config in place and
        // nothing applied.
        if (!repair_.repairSettingsFile(path, QStringLiteral("ReminderConfig.xml"), QStringLiteral("ReminderConfigs"),
                state,
                repairDescription(QStringLiteral(" is unimportant and contains only settings of the reminder, e.g. the "
                                                 "position and the column width, but does not contain appointments."))))
            return false;
        defaultReminderWindows();
    }
    applyReminderConfig();
    return true;
}

void TAppointmentsController::applyReminderConfig()
{
    // Column 0 is sized before the stored columns are applied, so the even-space rule starts from
    // the fixed icon width.
    grid->stgReminder->setColWidth(0, REMINDER_ICON_COLUMN_WIDTH);
    grid->applyReminderConfigColumns();
    grid->adjustAllColumnWidthsWithEvenSpace();
    if (reminderConfig.reminderConfigReminderVisible)
        grid->ReminderEin();
    else
        grid->ReminderAus();
}

void TAppointmentsController::defaultReminderWindows()
{
    // The layout must be current before the first-start positions are computed from the notebook.
    host_.relayout(); // the first-start positions are relative to the notebook
    const TInternalLoadSaveState state = reminderConfig.reminderConfigInternalLoadSaveState;
    reminderConfig = defaultReminderConfig();
    // The default config would overwrite the load state, so the state found at load is put back.
    reminderConfig.reminderConfigInternalLoadSaveState = state;
    reminderConfig.reminderConfigColumnGrid = true;
    grid->SetReminderFirstStartPosition();
    bar->SetPreviewDateFirstStartPosition();
    grid->stgReminder->setColWidth(0, REMINDER_ICON_COLUMN_WIDTH);
    grid->fitFirstStartColumns();
    // Column 4 is switch tag 4, whose menu item is mnuColumns[3].
    grid->stgReminder->setColWidth(4, -1); // the location is hidden at first
    grid->mnuColumns[3]->setChecked(false);
    // Marked changed so that the save below really writes the defaults rather than returning
    // early.
    reminderConfigChanged_ = true;
    // Only the settings: the appointments are read (or their examples written) right after this.
    saveReminderConfig();
}

void TAppointmentsController::saveReminderConfig()
{
    if (!reminderConfigChanged_) {
        traceMessage(QStringLiteral("Try saveReminderConfig...NOT Changed, Exit"));
        return;
    }
    // The columns, widths and panel place are read back from the controls before writing.
    grid->takeReminderConfigFromControls();
    for (int i = 0; i < 5; ++i)
        reminderConfig.reminderConfigColumns[size_t(i)].reminderConfigColumnSequenceNumber = uint8_t(i + 1);
    // The bar's position is not taken from the bar: the end of each drag stores it, and the bar only shows
    // it moved where a smaller window or the page tabs leave no room for it.
    const QString path = dataPath_ + QStringLiteral("ReminderConfig.xml");
    TMainWindowState& shared = state_;
    // Any exception thrown while saving is treated like a locked file.
    TInternalLoadSaveState state = RESULT_ERRORLOCKED;
    try {
        state = saveReminderConfigFile(reminderConfig, path, shared.saveErrorReported());
    } catch (...) {
        state = RESULT_ERRORLOCKED;
    }
    reminderConfig.reminderConfigInternalLoadSaveState = state;
    shared.setSettingsFileSaved(path, state == RESULT_LOADSAVEOKAY);
    if (state == RESULT_LOADSAVEOKAY) {
        shared.setSaveErrorReported(false);
    } else if (!shared.saveErrorReported()) {
        // The retry is recursive. While it keeps failing and the user keeps saying yes, the
        // question repeats. Only a successful retry clears the changed flag.
        if (askYesNo(categorySaveRetryQuestion(path))) {
            saveReminderConfig();
            if (!reminderConfigChanged_)
                return; // the second try wrote the file
        }
        shared.setSaveErrorReported(true);
        return; // still changed: the next save tries again
    } else {
        return;
    }
    reminderConfigChanged_ = false;
}

void TAppointmentsController::loadCalendar()
{
    const QString path = dataPath_ + QStringLiteral("Calendar.xml");
    // As with the reminder settings, the loaded config including its load state replaces the
    // previous one.
    calendar->calendarConfig = loadCalendarConfig(path);
    const TInternalLoadSaveState state = calendar->calendarConfig.calendarInternalLoadSaveState;
    if (state == RESULT_ERRORLOCKED) {
        showLoadErrorLocked(path);
        emergencyExit_.NotfallExitNixSpeichern(false);
        return;
    }
    if (state == RESULT_ERRORNOTEXISTS) {
        defaultCalendarSettings();
    } else if (damaged(state)) {
        if (!repair_.repairSettingsFile(path, QStringLiteral("Calendar.xml"), QStringLiteral("Calendar"), state,
                repairDescription(QStringLiteral(" is unimportant and contains only settings of the calendar, e.g. the "
                                                 "position of the calendar and the start day of the week."))))
            return;
        defaultCalendarSettings();
    }
    applyCalendarConfig();
    // Cleared after applying, so that loading alone leaves nothing for saveCalendar to write.
    calendar->calendarChanged = false;
}

void TAppointmentsController::applyCalendarConfig()
{
    calendar->applyCalendarConfig();
    if (calendar->calendarConfig.calendarVisible)
        calendar->CalendarEin();
    else
        calendar->CalendarAus();
}

void TAppointmentsController::defaultCalendarSettings()
{
    host_.relayout(); // the first-start position is relative to the notebook
    const TInternalLoadSaveState state = calendar->calendarConfig.calendarInternalLoadSaveState;
    // The load state is saved above and restored below, so the result of loading stays visible
    // after the defaults are set.
    defaultCalendarConfig(calendar->calendarConfig);
    calendar->calendarConfig.calendarInternalLoadSaveState = state;
    calendar->calendarConfig.calendarStartOfWeek = SUNDAY;
    calendar->SetCalendarFirstStartPosition();
    // A first start always shows the calendar, and the changed flag forces the save below to
    // write.
    if (calendar->isHidden())
        calendar->CalendarEin();
    calendar->calendarChanged = true;
    saveCalendar();
}

// The build's start of the week is Sunday; a first start takes it even over a Calendar.xml kept from before.
void TAppointmentsController::applyFirstStartWeekStart()
{
    // The changed flag is not set here, so Calendar.xml is written only if something else marks it
    // changed.
    calendar->calendarConfig.calendarStartOfWeek = SUNDAY;
    calendar->applyCalendarConfig();
}

void TAppointmentsController::saveCalendar()
{
    if (!calendar->calendarChanged) {
        traceMessage(QStringLiteral("Try saveCalendar...NOT Changed, Exit"));
        return;
    }
    // The position is taken from the panel only when it is shown or was stored as visible. A panel
    // hidden throughout keeps its stored place.
    if (!calendar->isHidden() || calendar->calendarConfig.calendarVisible)
        calendar->PutCalendarPositionToCoordinates();
    calendar->calendarConfig.calendarVisible = !calendar->isHidden();
    const QString path = dataPath_ + QStringLiteral("Calendar.xml");
    TMainWindowState& shared = state_;
    uint8_t r = 1;
    try {
        r = saveCalendarConfig(calendar->calendarConfig, path, shared.saveErrorReported());
    } catch (...) {
        r = 1;
    }
    // Any nonzero result is recorded as locked.
    calendar->calendarConfig.calendarInternalLoadSaveState = r == 0 ? RESULT_LOADSAVEOKAY : RESULT_ERRORLOCKED;
    shared.setSettingsFileSaved(path, r == 0);
    if (r == 0) {
        shared.setSaveErrorReported(false);
        calendar->calendarChanged = false;
    } else if (!shared.saveErrorReported()) {
        showSaveErrorLocked(path);
        shared.setSaveErrorReported(true);
    }
}

void TAppointmentsController::clearChangedFlags()
{
    calendar->calendarChanged = false;
    // After this, both saves return without writing until something marks a change again.
    reminderConfigChanged_ = false;
}
