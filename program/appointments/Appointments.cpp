#include "appointments/Appointments.h"

#include "platform/Clock.h"
#include "program/shell/MessageRoutines.h"

#include <QTimer>

// The questions of the appointment file, asked with the program's message boxes. The watcher pauses while
// a box is open, so that no tick changes the list under a save or a load that is waiting for the user.
class TAppointments::TQuestions : public TReminderFileQuestions {
public:
    explicit TQuestions(TAppointments& owner) : owner(owner), hooks(owner.hooks) {}

    bool askSaveAgain(const QString& question) override
    {
        return owner.withWatcherPaused([&] { return askYesNo(question); });
    }

    bool repairDamagedFile(const QString& fileName, TInternalLoadSaveState state) override
    {
        if (!hooks.repairSettingsFile)
            return false;
        return owner.withWatcherPaused([&] {
            return hooks.repairSettingsFile(fileName, QStringLiteral("ReminderData.xml"),
                QStringLiteral("ReminderData"), state, reminderRepairText());
        });
    }

    void fileLockedAtLoad(const QString& fileName) override
    {
        owner.withWatcherPaused([&] { return showLoadErrorLocked(fileName), true; });
        owner.emergencyExit_.NotfallExitNixSpeichern(false);
    }

private:
    TAppointments& owner;
    TAppointmentHooks& hooks;
};

namespace {
template <class R, class... A>
R callOr(const std::function<R(A...)>& hook, R fallback, A... args)
{
    return hook ? hook(args...) : fallback;
}

template <class... A>
void call(const std::function<void(A...)>& hook, A... args)
{
    if (hook)
        hook(args...);
}
}

TAppointments::TAppointments(TSaveErrorFlag& saveError, TEmergencyExit& emergencyExit, QObject* parent)
    : QObject(parent)
    , saveError_(saveError)
    , emergencyExit_(emergencyExit)
    , questions_(std::make_unique<TQuestions>(*this))
{
}

TAppointments::~TAppointments()
{
    delete timer_; // before the list it watches
}

QTimer* TAppointments::tmrReminder() const { return timer_ ? timer_->tmrReminder : nullptr; }

void TAppointments::start(const QString& dataPath, bool firstStart)
{
    if (list_)
        return;
    dataPath_ = dataPath;
    list_ = std::make_unique<TReminderList>(dataPath, saveError_, *questions_);
    timer_ = new TReminderWatchTimer(*list_, watcher_, this);
    timer_->searchRunning = [this] { return callOr(hooks.searchRunning, false); };
    timer_->handleTick = [this](const TReminderTickResult& result) { handleTick(result); };
    todayDay = platform::now().date().day();
    loadReminder(firstStart);
}

void TAppointments::loadReminder(bool firstStart)
{
    if (!list_)
        return;
    if (!callOr(hooks.loadReminderConfig, true))
        return;
    const TReminderLoadOutcome outcome = list_->loadReminderData(firstStart);
    if (outcome == TReminderLoadOutcome::LOCKED)
        return;
    showLoadedList(outcome != TReminderLoadOutcome::DAMAGED_KEPT); // no scan over a list that is not the file's
}

void TAppointments::showLoadedList(bool scan)
{
    if (scan)
        findNextDueDate();
    refreshViews();
    call(hooks.clearReminderSelection);
}

TReminderSaveOutcome TAppointments::saveReminder()
{
    call(hooks.saveReminderConfig);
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
    call(hooks.blinkPreviewDate);
    if (!result.errorMessage.isEmpty())
        withWatcherPaused([&] { return showError(result.errorMessage), true; });
    for (const TAlarmRequest& request : result.alarms)
        raise(request);
    if (result.listChanged)
        call(hooks.refreshReminder);
    if (result.refreshPreview || callOr(hooks.previewDateAttention, false))
        call(hooks.RefreshPreviewDate);
}

void TAppointments::raise(const TAlarmRequest& request)
{
    if (!request.zoltaArguments.isEmpty())
        call(hooks.loadPlugins);
    const TShowAlarmPopup popup = showAlarmPopup
        ? showAlarmPopup
        : libraryAlarmPopup(callOr(hooks.userFontMain, QString()), callOr(hooks.mainHandle, uint64_t(0)));
    raiseAlarmRequest(request, dataPath_, popup);
}

void TAppointments::refreshViews()
{
    call(hooks.refreshReminder);
    call(hooks.RefreshPreviewDate);
}

void TAppointments::refreshAllDateRelevantThings()
{
    todayDay = platform::now().date().day();
    if (hooks.setCalendarToToday && todayDay != callOr(hooks.calendarSelectedDay, 0))
        hooks.setCalendarToToday();
    // The day may have changed while the window was away, and a tick during a search left work undone.
    findNextDueDate();
    refreshViews();
}

int TAppointments::doNotCloseWatchDate()
{
    if (!list_)
        return CONFIRM_NO;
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
    if (wasActive)
        timer->stop();
    const bool answer = ask();
    if (wasActive)
        timer_->syncTimer();
    return answer;
}

void TAppointments::stopWatcher()
{
    watcher_.timerOn = false;
    if (timer_)
        timer_->syncTimer();
}
