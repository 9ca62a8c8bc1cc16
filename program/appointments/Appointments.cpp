/*
 * TAppointments holds the appointment list and the timer that watches it, both created only by
 * start. Before start, every call that needs the list does nothing or returns a neutral value.
 * Loads, saves and timer ticks run through the list and the timer, then refresh the host's grid
 * and preview date. The list asks its questions through TQuestions, which pauses the timer while a
 * message box is open and restarts it afterwards.
 */
#include "appointments/Appointments.h"

#include "platform/Clock.h"
#include "shell/MessageRoutines.h"

#include <QTimer>

// The questions of the appointment file, asked with the program's message boxes. The watcher pauses while
// a box is open, so that no tick changes the list under a save or a load that is waiting for the user.
class TAppointments::TQuestions : public TReminderFileQuestions {
public:
    explicit TQuestions(TAppointments& owner)
        : owner(owner)
    {
    }

    bool askSaveAgain(const QString& question) override
    {
        return owner.withWatcherPaused([&] { return askYesNo(question); });
    }

    bool repairDamagedFile(const QString& fileName, TInternalLoadSaveState state) override
    {
        return owner.withWatcherPaused([&] {
            return owner.repair_.repairSettingsFile(fileName, QStringLiteral("ReminderData.xml"),
                QStringLiteral("ReminderData"), state, reminderRepairText());
        });
    }

    void fileLockedAtLoad(const QString& fileName) override
    {
        // The comma expression returns true only so that the lambda fits the bool callback.
        owner.withWatcherPaused([&] { return showLoadErrorLocked(fileName), true; });
        owner.emergencyExit_.NotfallExitNixSpeichern(false);
    }

private:
    TAppointments& owner;
};

TAppointments::TAppointments(TAppointmentsHost& host, TSaveErrorFlag& saveError, TEmergencyExit& emergencyExit,
    TSettingsRepair& repair, QObject* parent)
    : QObject(parent)
    , host(host)
    , saveError_(saveError)
    , emergencyExit_(emergencyExit)
    , repair_(repair)
    , questions_(std::make_unique<TQuestions>(*this))
{
}

TAppointments::~TAppointments()
{
    // The timer holds a reference to *list_, so it must go before the list_ member is destroyed.
    delete timer_; // before the list it watches
}

QTimer* TAppointments::tmrReminder() const
{
    // Returns null before start.
    return timer_ ? timer_->tmrReminder : nullptr;
}

void TAppointments::start(const QString& dataPath, bool firstStart)
{
    // A second start is ignored, so the list and timer are made only once.
    if (list_)
        return;
    dataPath_ = dataPath;
    list_ = std::make_unique<TReminderList>(dataPath, saveError_, *questions_);
    timer_ = new TReminderWatchTimer(
        *list_, watcher_, [this] { return host.searchRunning(); }, this);
    connect(timer_, &TReminderWatchTimer::ticked, this, &TAppointments::handleTick);
    connect(timer_, &TReminderWatchTimer::rests, this, [this] { host.restPreviewDate(); });
    todayDay = platform::now().date().day();
    loadReminder(firstStart);
}

void TAppointments::loadReminder(bool firstStart)
{
    if (!list_)
        return;
    // If the settings fail to load (locked, or a repair declined), the appointments are not read
    // either.
    if (!host.loadReminderConfig())
        return;
    const TReminderLoadOutcome outcome = list_->loadReminderData(firstStart);
    if (outcome == TReminderLoadOutcome::LOCKED)
        return;
    // A damaged file kept as it is still gets shown, but no due date is looked for in it.
    showLoadedList(outcome != TReminderLoadOutcome::DAMAGED_KEPT); // no scan over a list that is not the file's
}

void TAppointments::showLoadedList(bool scan)
{
    if (scan)
        findNextDueDate();
    refreshViews();
    host.clearReminderSelection();
}

TReminderSaveOutcome TAppointments::saveReminder()
{
    // The settings are saved first, even when the list does not exist yet.
    host.saveReminderConfig();
    if (!list_)
        return TReminderSaveOutcome::UNCHANGED;
    const TReminderSaveOutcome outcome = list_->saveReminder();
    if (outcome == TReminderSaveOutcome::RELOADED) {
        showLoadedList(true); // another copy's file replaced the list
    }
    return outcome;
}

bool TAppointments::testForReminderChange()
{
    if (!list_ || !list_->testForReminderChange())
        return false;
    showLoadedList(true);
    return true;
}

void TAppointments::findNextDueDate()
{
    if (timer_)
        timer_->findNextDueDate();
}

void TAppointments::tmrReminderTimer()
{
    if (timer_)
        timer_->tmrReminderTimer();
}

void TAppointments::handleTick(const TReminderTickResult& result)
{
    host.blinkPreviewDate();
    if (!result.errorMessage.isEmpty())
        withWatcherPaused([&] { return showError(result.errorMessage), true; });
    for (const TAlarmRequest& request : result.alarms)
        raise(request);
    if (result.listChanged)
        host.refreshReminder();
    if (result.refreshPreview || host.previewDateAttention())
        host.RefreshPreviewDate();
}

void TAppointments::raise(const TAlarmRequest& request)
{
    // Plugins are loaded only for an alarm that carries zoltaArguments.
    if (!request.zoltaArguments.isEmpty())
        host.loadPlugins();
    raiseAlarmRequest(request, dataPath_, [this](const TAlarmRequest& shown) { host.showAlarmPopup(shown); });
}

void TAppointments::refreshViews()
{
    host.refreshReminder();
    host.RefreshPreviewDate();
}

void TAppointments::refreshAllDateRelevantThings()
{
    todayDay = platform::now().date().day();
    // The calendar moves to today only when its selected day differs from the current day of the
    // month.
    if (todayDay != host.calendarSelectedDay())
        host.setCalendarToToday();
    // The day may have changed while the window was away, and a tick during a search left work undone.
    findNextDueDate();
    refreshViews();
}

int TAppointments::doNotCloseWatchDate()
{
    if (!list_)
        return CONFIRM_NO;
    // The list exists only after start, which also created timer_, so timer_ is non-null here.
    const std::optional<QString> question = watcher_.doNotCloseWatchDate(*list_, platform::now());
    timer_->syncTimer();
    if (!question)
        return CONFIRM_NO;
    // A box that could not be shown must not keep the program from leaving.
    return withWatcherPaused([&] { return askConfirmation(*question) == CONFIRM_YES; }) ? CONFIRM_YES : CONFIRM_NO;
}

bool TAppointments::withWatcherPaused(const std::function<bool()>& ask)
{
    QTimer* timer = tmrReminder();
    const bool wasActive = timer && timer->isActive();
    // A timer that was not running stays stopped after the question.
    if (wasActive)
        timer_->pause();
    const bool answer = ask();
    if (wasActive)
        timer_->syncTimer();
    return answer;
}

void TAppointments::pauseWatcher()
{
    if (timer_)
        timer_->pause();
}

void TAppointments::stopWatcher()
{
    // The watcher is switched off first, so the sync below leaves the timer stopped.
    watcher_.timerOn = false;
    if (timer_)
        timer_->syncTimer();
}
