/*
 * Keeps the category bar's save button and the save command in step with the shown category's
 * unsaved changes. displaySaveButton shows "Save"; hideSaveButton switches to "Saving", swaps the
 * command's icon and starts a single-shot 700 ms timer; the timer's handler hides the button.
 * withdrawSaveButton hides it at once. The button, its shortcut and the tool button all trigger
 * one registry command, and that command only emits saveRequested. The enabled state of the save
 * and exit-without-saving commands is recomputed from the store's change flag and the state's
 * unsaved-settings flag.
 */
#include "shell/SaveIndicator.h"

#include "categories/CategoryStore.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowState.h"
#include "shared/QWColorButton.h"
#include "shared/ZoomHelper.h"
#include "shell/PictureStrip.h"
#include "shell/Skin.h"

#include <QIcon>
#include <QTimer>
#include <QWidget>

namespace {

const QString SAVE_COMMAND = QStringLiteral("cbtSaveButtonClick");
const QString EXIT_NO_SAVE_COMMAND = QStringLiteral("ExitNoSaveClick");

} // namespace

TSaveIndicator::TSaveIndicator(TCategoryStore& store, const TMainWindowState& state, TSkin& skin,
    const TWindowLayout& layout, QWidget* parent, TCommandRegistry& commands)
    : QObject(parent)
    , cbtSaveButton(new TQWColorButton(parent))
    , tmrHideSavingImage(new QTimer(this))
    , store_(store)
    , state_(state)
    , skin_(skin)
    , layout_(layout)
    , commands_(commands)
{
    cbtSaveButton->setObjectName(QStringLiteral("cbtSaveButton"));
    cbtSaveButton->setCaption(QStringLiteral("Save"));
    cbtSaveButton->hide();
    // The button goes through the registry, so a click, Ctrl+S and the tool button all reach the
    // same cbtSaveButtonClick.
    connect(cbtSaveButton, &TQWColorButton::onclick, this, [this] { commands_.trigger(SAVE_COMMAND); });

    tmrHideSavingImage->setObjectName(QStringLiteral("tmrHideSavingImage"));
    tmrHideSavingImage->setSingleShot(true);
    tmrHideSavingImage->setInterval(HIDE_DELAY_MS);
    connect(tmrHideSavingImage, &QTimer::timeout, this, [this] { tmrhideSavingImageOnTimer(); });

    commands_.add(
        {SAVE_COMMAND, QStringLiteral("&Save"), QStringLiteral("Ctrl+S"), QStringLiteral("Save [CTRL + S]"), false});
    commands_.attach(SAVE_COMMAND, this, [this] { cbtSaveButtonClick(); });
    commands_[SAVE_COMMAND]->setIcon(QIcon(QStringLiteral(":/pictures/ToolSave.png")));
    commands_.addPending({EXIT_NO_SAVE_COMMAND, QStringLiteral("Exit (N&o! Save)")});
    // The registry re-runs this rule whenever it updates command states, so the save command
    // follows the store's flag even when no method here was called.
    commands_.addStateRule([this] { commands_.setEnabled(SAVE_COMMAND, store_.categoryChanged); });
    // A settings file that could not be written must keep exit-without-saving available, even when
    // no category change is pending.
    connect(&state_, &TMainWindowState::settingsFileUnsavedChanged, this, [this] { updateCommandStates(); });
}

void TSaveIndicator::updateCommandStates()
{
    // Leaving without saving keeps its design-time state until the first change or save; a settings file
    // that could not be written keeps it offered after the category was saved.
    const bool changed = store_.categoryChanged;
    commands_.setEnabled(SAVE_COMMAND, changed);
    // For example, after the category was saved (changed false) while the settings file failed to
    // write, save is disabled but exit-without-saving stays enabled.
    commands_.setEnabled(EXIT_NO_SAVE_COMMAND, changed || state_.settingsFileUnsaved());
}

void TSaveIndicator::setSavingShown(bool saving)
{
    // Repeated calls with the same value neither reload the icon nor emit the signal again.
    if (savingShown_ == saving)
        return;
    savingShown_ = saving;
    // The tool button shows a second picture while the category is being written.
    commands_[SAVE_COMMAND]->setIcon(
        QIcon(saving ? QStringLiteral(":/pictures/ToolSaving.png") : QStringLiteral(":/pictures/ToolSave.png")));
    emit savingShownChanged(saving);
}

void TSaveIndicator::refreshLook()
{
    // A hidden button gets its geometry and picture when displaySaveButton shows it, because that
    // method calls this one after show().
    if (cbtSaveButton->isHidden())
        return;
    cbtSaveButton->setGeometry(elementRect(layout_.metrics, u"cbtSaveButton"));
    // The save look is the third row of the skin's category-button strip.
    cbtSaveButton->setBackBitmap(stripRowPicture(skin_.categoryButtons(), 2, cbtSaveButton->size()));
    cbtSaveButton->raise();
}

void TSaveIndicator::displaySaveButton()
{
    // A "Saving" moment still pending from the last save must not hide the button that new changes
    // have just shown.
    tmrHideSavingImage->stop();
    cbtSaveButton->setCaption(QStringLiteral("Save"));
    cbtSaveButton->show();
    refreshLook();
    setSavingShown(false);
    updateCommandStates();
}

void TSaveIndicator::hideSaveButton()
{
    cbtSaveButton->setCaption(QStringLiteral("Saving"));
    setSavingShown(true);
    updateCommandStates();
    // The button stays visible with its "Saving" caption until the timer fires after
    // HIDE_DELAY_MS.
    tmrHideSavingImage->start();
}

void TSaveIndicator::tmrhideSavingImageOnTimer()
{
    // Stopping is needed when this runs directly from withdrawSaveButton, so a pending timeout
    // cannot fire later.
    tmrHideSavingImage->stop();
    cbtSaveButton->hide();
    cbtSaveButton->setCaption(QStringLiteral("Save"));
    setSavingShown(false);
}

void TSaveIndicator::withdrawSaveButton()
{
    // This is the same hiding as the timer's, just done at once; unlike the timer path, it then
    // recomputes the commands' enabled state.
    tmrhideSavingImageOnTimer();
    updateCommandStates();
}

void TSaveIndicator::cbtSaveButtonClick()
{
    emit saveRequested();
}
