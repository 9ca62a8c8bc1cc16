#pragma once
// The three commands that change appointments: a new one, changing one and deleting one. New and changed
// appointments go through the appointment editor; the result is applied to the list as it is when the
// editor returns, so neither a tick of the watcher nor another copy's save meanwhile can make an edit hit
// the wrong appointment or get lost.
#include "appointments/ReminderEntry.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class TAppointments;

// Shows the editor with the appointment (entry mode 1: new, 0: change); nothing when the user cancelled.
using TEditAppointment = std::function<std::optional<TReminderEntry>(uint8_t entryMode, const TReminderEntry& shown)>;

// The library's editor (GetDate) with the user's font and stay-on-top setting, window-modal on the main window.
TEditAppointment libraryAppointmentEditor(std::function<QString()> fontName, std::function<bool()> stayOnTop,
    std::function<uint64_t()> mainHandle);

// The record a new appointment starts from: the calendar's day when it lies after today, else today, 12:00.
TReminderEntry newAppointmentProposal(const QDate& calendarDay, const QDate& today);

// The delete question for an appointment's subject.
QString deleteAppointmentQuestion(const QString& subject);

class TAppointmentCommands {
public:
    // showCommittedRow: the grid after a change, the row of the list index selected and focused (-1: none).
    TAppointmentCommands(TAppointments& appointments, std::function<void(int index)> showCommittedRow);

    TEditAppointment editAppointment; // required

    // "Termin eingeben": enter a new appointment; calendarDay is the calendar's selected day (a null date: none).
    void TerminEingebenEin(const QDate& calendarDay);
    // "Termin bearbeiten": change the appointment with this identity.
    void TerminBearbeitenEin(uint64_t entryId);
    // Asks and deletes the appointment with this identity; subject is the text the user sees in the question.
    void xpbDeleteDateClick(uint64_t entryId, const QString& subject);

private:
    // Runs the editor with the watcher stopped; the watcher scans again afterwards, also after a cancel.
    std::optional<TReminderEntry> edit(uint8_t entryMode, const TReminderEntry& shown);
    void afterCommit(int index);

    TAppointments& appointments;
    const std::function<void(int index)> showCommittedRow;
};
