#pragma once
// The appointments of the main window: the list and its file, the 5-second watcher with its alarms, the
// date refresh and the question on leaving. The appointments controller owns one TAppointments, calls start()
// once the category is shown, and answers its host for the panels that live elsewhere (grid,
// next-appointment bar, calendar, settings glue, search).
#include "categories/EmergencyExit.h"
#include "shell/RepairQuestion.h"
#include "appointments/ReminderList.h"
#include "appointments/ReminderAlarmRaiser.h"
#include "appointments/ReminderWatchTimer.h"
#include "appointments/ReminderWatcher.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

// What the appointments need of the main window and of the panels that show them.
class TAppointmentsHost {
public:
    // ReminderConfig.xml; false when the program is leaving (locked file, declined repair).
    virtual bool loadReminderConfig() = 0;
    // Writes the panel settings when they changed.
    virtual void saveReminderConfig() = 0;
    virtual bool searchRunning() const = 0;
    // The appointment grid shows the list again, and drops its selection.
    virtual void refreshReminder() = 0;
    virtual void clearReminderSelection() = 0;
    // The next-appointment bar: its text, its blinking step on every tick, its own colours when the
    // watcher rests, and whether it asks to follow the clock.
    virtual void RefreshPreviewDate() = 0;
    virtual void blinkPreviewDate() = 0;
    virtual void restPreviewDate() = 0;
    virtual bool previewDateAttention() const = 0;
    // The calendar: the day it shows selected (0: none) and its return to today.
    virtual int calendarSelectedDay() const = 0;
    virtual void setCalendarToToday() = 0;
    // The plugin list is read again before the timer program of slot 3 starts.
    virtual void loadPlugins() = 0;
    // Shows an alarm on the screen (the library's ShowAlarm with the user's font).
    virtual void showAlarmPopup(const TAlarmRequest& request) = 0;

protected:
    ~TAppointmentsHost() = default;
};

class TAppointments : public QObject {
    Q_OBJECT
public:
    // saveError: the flag that every writer of the program shares.
    // emergencyExit: taken when the appointment file is locked at load. repair: the question for a damaged
    // appointment file.
    TAppointments(TAppointmentsHost& host, TSaveErrorFlag& saveError, TEmergencyExit& emergencyExit,
        TSettingsRepair& repair, QObject* parent = nullptr);
    ~TAppointments() override;

    TAppointmentsHost& host;

    // Reads the appointments of dataPath (with a trailing '/') and arms the watcher. Called once.
    void start(const QString& dataPath, bool firstStart);
    bool started() const { return list_ != nullptr; }

    TReminderList* list() { return list_.get(); }
    TReminderWatcher& watcher() { return watcher_; }
    QTimer* tmrReminder() const; // null before start
    int todayDay = 0;

    // The panel settings and the appointment file, the views and the scan.
    void loadReminder(bool firstStart = false);
    // The panel settings, then the appointments unless another copy changed the file (then it is read).
    TReminderSaveOutcome saveReminder();
    // The scan; the watcher runs while an event is pending.
    void findNextDueDate();
    // One tick of the watcher, as its timer gives it.
    void tmrReminderTimer();
    // When the window comes back: the calendar to today, the grid and the bar, and a fresh scan.
    void refreshAllDateRelevantThings();
    // Asked on leaving: CONFIRM_YES to stay in the background, CONFIRM_NO to leave.
    int doNotCloseWatchDate();
    // Leaving: the watcher stops.
    void stopWatcher();
    // True when another copy changed the file; the list has then been read again and is shown.
    bool testForReminderChange();
    // The grid and the next-appointment bar show the list again.
    void refreshViews();
    // Runs ask with the watcher stopped, so that no tick changes the list while the user answers.
    bool withWatcherPaused(const std::function<bool()>& ask);
    // Stops the watcher until the next scan (the appointment editor).
    void pauseWatcher();

private:
    class TQuestions;
    void handleTick(const TReminderTickResult& result);
    void showLoadedList(bool scan);
    void raise(const TAlarmRequest& request);

    TSaveErrorFlag& saveError_;
    TEmergencyExit& emergencyExit_;
    TSettingsRepair& repair_;
    QString dataPath_;
    std::unique_ptr<TQuestions> questions_;
    std::unique_ptr<TReminderList> list_;
    TReminderWatcher watcher_;
    TReminderWatchTimer* timer_ = nullptr;
};
