#include "appointments/AppointmentCommands.h"

#include "appointments/Appointments.h"
#include "library/CvExports.h"
#include "platform/Clock.h"
#include "shell/MessageRoutines.h"
#include "shell/StayOnTop.h"
#include "shared/ReminderRecordTexts.h"

namespace {
const QString kCancelMark = QStringLiteral("*Cancel*");
// A save that found another copy's file reloads instead of writing; the edit is then applied again to the
// reloaded list. Two copies saving in the same instant over and over is no real case; the bound only
// keeps a broken file system from looping forever.
constexpr int kApplyAttempts = 5;
} // namespace

TEditAppointment libraryAppointmentEditor(std::function<QString()> fontName, std::function<bool()> stayOnTop,
    std::function<uint64_t()> mainHandle)
{
    return [=](uint8_t entryMode, const TReminderEntry& shown) -> std::optional<TReminderEntry> {
        TReminderDataRecord in = toReminderRecord(shown);
        TReminderDataRecord out{};
        const QString font = fontName();
        suspendStayOnTop();
        GetDate(&out, entryMode, reinterpret_cast<const char16_t*>(font.utf16()), stayOnTop() ? 1 : 0, mainHandle(),
            &in);
        resumeStayOnTop();
        freeReminderTexts(in);
        TReminderEntry result = fromReminderRecord(out);
        freeReminderTexts(out);
        if (result.reminderSubject == kCancelMark)
            return std::nullopt;
        return result;
    };
}

TReminderEntry newAppointmentProposal(const QDate& calendarDay, const QDate& today)
{
    const QDate day = calendarDay.isValid() && calendarDay > today ? calendarDay : today;
    TReminderEntry entry; // the defaults are those of a new appointment
    entry.reminderYear = day.year();
    entry.reminderMonth = uint8_t(day.month());
    entry.reminderDay = uint8_t(day.day());
    entry.reminderHour = 12;
    entry.reminderMinute = 0;
    return entry;
}

QString deleteAppointmentQuestion(const QString& subject)
{
    return QStringLiteral("Do you really want to delete this date: %1?").arg(subject);
}

TAppointmentCommands::TAppointmentCommands(TAppointments& appointments, std::function<void(int index)> showCommittedRow)
    : appointments(appointments)
    , showCommittedRow(std::move(showCommittedRow))
{
}

std::optional<TReminderEntry> TAppointmentCommands::edit(uint8_t entryMode, const TReminderEntry& shown)
{
    appointments.pauseWatcher();
    std::optional<TReminderEntry> result;
    try {
        result = editAppointment(entryMode, shown);
    } catch (...) {
        result.reset(); // an editor that failed changes nothing
    }
    if (!result) {
        // Nothing else would switch the watcher on again after a cancel.
        appointments.findNextDueDate();
        return std::nullopt;
    }
    // Another copy may have written the file while the editor was open: take its list first, so that the
    // save below writes the edit instead of reloading over it.
    appointments.testForReminderChange();
    return result;
}

void TAppointmentCommands::afterCommit(int index)
{
    appointments.findNextDueDate();
    appointments.refreshViews();
    showCommittedRow(index);
}

void TAppointmentCommands::TerminEingebenEin(const QDate& calendarDay)
{
    TReminderList* list = appointments.list();
    if (!list)
        return;
    appointments.pauseWatcher();
    appointments.host.clearReminderSelection();
    appointments.testForReminderChange();
    const std::optional<TReminderEntry> entry = edit(1, newAppointmentProposal(calendarDay, platform::now().date()));
    if (!entry)
        return;
    TReminderCommit commit;
    for (int attempt = 0; attempt < kApplyAttempts; ++attempt) {
        commit = list->addReminder(*entry);
        if (commit.saved != TReminderSaveOutcome::RELOADED)
            break;
    }
    afterCommit(commit.index);
}

void TAppointmentCommands::TerminBearbeitenEin(uint64_t entryId)
{
    TReminderList* list = appointments.list();
    const int index = list ? list->indexOfId(entryId) : -1;
    if (index < 0)
        return;
    const TReminderEntry original = list->entries()[size_t(index)];
    const std::optional<TReminderEntry> changed = edit(0, original);
    if (!changed)
        return;
    TReminderCommit commit;
    for (int attempt = 0; attempt < kApplyAttempts; ++attempt) {
        // A reload gives every appointment a new identity: the original is then found by its data. When it is
        // gone (deleted by the other copy), the edit is added, so that it is not lost.
        uint64_t target = list->indexOfId(entryId) >= 0 ? entryId : 0;
        if (!target) {
            for (const TReminderEntry& e : list->entries())
                if (e.sameData(original)) {
                    target = e.entryId;
                    break;
                }
        }
        entryId = target;
        commit = list->changeReminder(target, *changed);
        if (commit.saved != TReminderSaveOutcome::RELOADED)
            break;
    }
    afterCommit(commit.index);
}

void TAppointmentCommands::xpbDeleteDateClick(uint64_t entryId, const QString& subject)
{
    TReminderList* list = appointments.list();
    if (!list || appointments.testForReminderChange())
        return;
    const bool yes = appointments.withWatcherPaused([&] { return askYesNo(deleteAppointmentQuestion(subject)); });
    if (!yes || !entryId)
        return;
    list->deleteReminder(entryId);
    afterCommit(-1);
}
