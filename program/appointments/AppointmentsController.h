#pragma once
// The appointments on screen: the appointment panel (grid), the next-appointment bar and the calendar
// panel, their settings files (ReminderConfig.xml, Calendar.xml) and the commands that reach them. The
// main window creates one controller, wires it once and calls its relayout and start-up steps.
#include "appointments/AppointmentCommands.h"
#include "appointments/AppointmentGridPanel.h"
#include "appointments/Appointments.h"
#include "appointments/CalendarPanel.h"
#include "appointments/NextAppointmentBar.h"
#include "shared/LoadSaveReminder.h"

#include <QObject>
#include <QString>
#include <memory>

class QMainWindow;
class TCommandRegistry;
class TEmergencyExit;
class TMainWindowState;
class TPagesAndTabs;
class TSettingsRepair;
struct TUser;
struct TWindowLayout;

// What the appointments ask of the main window: its layout and texts, the configuration dialog, and the
// pieces the window builds after them (the freeform editor, the text tools, the plugins).
class TAppointmentsControllerHost {
public:
    virtual ~TAppointmentsControllerHost() = default;
    virtual void relayout() = 0;
    virtual void Internationalization() = 0;
    virtual void openReminderConfiguration() = 0;   // the configuration dialog on its reminder page
    virtual int freeformButtonFontSize() const = 0; // 0 while there is no freeform editor
    virtual TTextFieldControl* activeTextField() const = 0;
    virtual void InsertDateInRich(TTextFieldControl* field) = 0;
    virtual void loadPlugins() = 0;
};

class TAppointmentsController : public QObject,
                                private TAppointmentGridHost,
                                private TAppointmentsHost,
                                private TNextAppointmentBarHost,
                                private TCalendarPanelHost {
    Q_OBJECT
    std::unique_ptr<TAppointments> ownedAppointments_; // first: the panels and commands below use it

public:
    // Creates the window's appointments (the list, its file and the watcher) and their panels.
    // userData gives the main font and the stay-on-top setting as they stand; dataPath the folder of the
    // settings files; reminderConfigChanged is the window's changed flag of ReminderConfig.xml. layout is the
    // window's layout, which the three panels read.
    TAppointmentsController(QMainWindow& window, TAppointmentsControllerHost& host, TCommandRegistry& registry,
        TMainWindowState& state, TEmergencyExit& emergencyExit, TSettingsRepair& repair, TPagesAndTabs& pages,
        const TWindowLayout& layout, const TUser& userData, const QString& dataPath, bool& reminderConfigChanged);
    ~TAppointmentsController() override;

    TReminderConfig reminderConfig;
    TAppointmentGrid* grid;
    TNextAppointmentBar* bar;
    TCalendarPanel* calendar;
    TAppointmentCommands commands;
    TAppointments& appointmentList() { return appointments; }

    // Settings glue (ReminderConfig.xml and Calendar.xml in the data folder).
    bool loadReminderConfig() override; // false when the program is leaving
    void applyReminderConfig();
    void defaultReminderWindows();
    void saveReminderConfig() override;
    void loadCalendar();
    void applyCalendarConfig();
    void defaultCalendarSettings();
    void applyFirstStartWeekStart(); // a first start's calendar weeks begin on Sunday
    void saveCalendar();
    void clearChangedFlags();

    // The three commands as the grid, the calendar and the keys reach them.
    void TerminEingebenEin() override;
    void TerminBearbeitenEin(int index) override; // index into the list
    void xpbDeleteDateClick() override;
    void changeSelectedAppointment(); // the grid's selected row
    // After a change: the row of the list index selected and focused (-1: none).
    void showCommittedRow(int index);

    void relayout();
    // The panels that are shown take the font sizes of the layout.
    void applyFontSizes();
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
    void tbnCalendarclick() override;
    void bringCalendarToFront() override;
    void keepBarInFront();
    void showFailure(const QString& operation, const QString& message) override;
    QDate today() const override;

    // What the appointment list and its watcher need of the program.
    bool searchRunning() const override;
    void refreshReminder() override;
    void clearReminderSelection() override;
    void RefreshPreviewDate() override;
    void blinkPreviewDate() override;
    void restPreviewDate() override;
    bool previewDateAttention() const override;
    int calendarSelectedDay() const override;
    void setCalendarToToday() override;
    void loadPlugins() override;
    void showAlarmPopup(const TAlarmRequest& request) override;

    // What the next-appointment bar needs.
    TReminderConfig& barConfig() override;
    const TReminderEntry* firstAppointment() const override;
    QSize outerSize() const override;
    void barConfigChanged() override;
    QRect pageTabsRect() const override;
    QRect deletePageButtonRect() const override;
    void toggleAppointmentPanel() override;
    void showAppointmentPanelIfHidden() override;
    void openReminderMenu(QPoint globalPos) override;

    // What the calendar panel needs.
    bool appointmentPanelVisible() const override;
    void showAppointmentPanel() override;
    void TerminEingebenEin(QDate selected) override;
    void newDate() override;
    TTextFieldControl* activeTextField() const override;
    TTextFieldControl* lastVisibleTextField() const override;
    void InsertDateInRich(TTextFieldControl* field) override;
    void ensureInternationalized() override;

    QMainWindow& window_;
    TAppointmentsControllerHost& host_;
    TCommandRegistry& registry_;
    TMainWindowState& state_;
    TEmergencyExit& emergencyExit_;
    TSettingsRepair& repair_;
    TPagesAndTabs& pages_;
    const TUser& userData_;
    const QString& dataPath_;
    bool& reminderConfigChanged_;
    TAppointments& appointments;
    bool drawFailureReported_ = false;
};
