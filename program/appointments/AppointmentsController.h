#pragma once
// The appointments on screen: the appointment panel (grid), the next-appointment bar and the calendar
// panel, their settings files (ReminderConfig.xml, Calendar.xml) and the commands that reach them. The
// main window creates one controller, wires it once and calls its relayout and start-up steps.
#include "AppointmentCommands.h"
#include "AppointmentGridPanel.h"
#include "shared/LoadSaveReminder.h"

#include <QObject>
#include <QString>
#include <memory>

class TAppointments;
class TCalendarPanel;
class TCommandRegistry;
class TForm1;
class TNextAppointmentBar;

class TAppointmentsController : public QObject, private TAppointmentGridHost {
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
    void TerminEingebenEin() override;
    void TerminBearbeitenEin(int index) override; // index into the list
    void xpbDeleteDateClick() override;
    void changeSelectedAppointment(); // the grid's selected row

    void relayout();
    QRect notebookRect() const override;

private:
    static TAppointmentMenuCommands addMenuCommands(TCommandRegistry& commands);
    void wire();
    void registerCommands();

    // What the grid needs of the program.
    const std::vector<TReminderEntry>* reminderList() const override;
    bool testForReminderChange() override;
    void watcherOff() override;
    void watcherOnWhenPending() override;
    int headerFontSize() const override;
    bool freeformActive() const override;
    void leaveFreeform() override;
    void tbnCalendarclick() override;
    void bringCalendarToFront() override;
    void showFailure(const QString& operation, const QString& message) override;
    QDate today() const override;

    TForm1& form;
    TAppointments& appointments;
    bool drawFailureReported_ = false;
};
