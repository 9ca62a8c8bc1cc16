#pragma once
// The appointments on screen: the appointment panel (grid), the next-appointment bar and the calendar
// panel, their settings files (ReminderConfig.xml, Calendar.xml) and the commands that reach them. The
// main window creates one controller, wires it once and calls its relayout and start-up steps.
#include "AppointmentCommands.h"
#include "shared/LoadSaveReminder.h"

#include <QObject>
#include <QString>
#include <memory>

class TAppointmentGrid;
class TAppointments;
class TCalendarPanel;
class TForm1;
class TNextAppointmentBar;

class TAppointmentsController : public QObject {
    Q_OBJECT
public:
    TAppointmentsController(TForm1& form, TAppointments& appointments);
    ~TAppointmentsController() override;

    TReminderConfig reminderConfig;
    TAppointmentGrid* grid;
    TNextAppointmentBar* bar;
    TCalendarPanel* calendar;
    TAppointmentCommands commands;

    // Settings glue (ReminderConfig.xml and Calendar.xml in the data folder).
    bool loadReminderConfig(); // false when the program is leaving
    void applyReminderConfig();
    void defaultReminderWindows();
    void saveReminderConfig();
    void loadCalendar();
    void applyCalendarConfig();
    void defaultCalendarSettings();
    void saveCalendar();
    void clearChangedFlags();

    // The three commands as the grid, the calendar and the keys reach them.
    void TerminEingebenEin();
    void changeAppointmentAt(int index); // index into the list
    void xpbDeleteDateClick();
    void changeSelectedAppointment(); // the grid's selected row

    void relayout();
    // The panels that are shown take the font sizes of the layout.
    void applyFontSizes();
    QRect notebookRect() const;

private:
    void wire();
    void registerCommands();
    void reportDrawFailure(const QString& operation, const QString& message);

    TForm1& form;
    TAppointments& appointments;
    bool drawFailureReported_ = false;
};
