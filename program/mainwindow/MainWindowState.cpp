/*
 * Setters of the shared window state. The start-up flags and the other plain flags are stored
 * silently. The modes, the tool-bar visibility, the search state and the set of unsaved settings
 * files emit their signal only when the stored value really changes, which assign reports. Setting
 * one of the two active-element pointers clears the other one.
 */
#include "mainwindow/MainWindowState.h"

TMainWindowState::TMainWindowState(QObject* parent)
    : QObject(parent)
{
}

namespace {
// Stores the value; true when it changed, so that the caller signals.
template <class T> bool assign(T& field, T value)
{
    // An equal value is not stored and returns false, so setting the same value again sends no
    // signal.
    if (field == value)
        return false;
    field = value;
    return true;
}
} // namespace

void TMainWindowState::setStartingUp(bool on)
{
    startingUp_ = on;
}

void TMainWindowState::setFirstStart(bool on)
{
    firstStart_ = on;
}

void TMainWindowState::setMinimizeParameter(bool on)
{
    minimizeParameter_ = on;
}

void TMainWindowState::setStartedMinimized(bool on)
{
    startedMinimized_ = on;
}

void TMainWindowState::setFreeformModeOn(bool on)
{
    if (assign(freeformModeOn_, on))
        emit freeformModeChanged(on);
}

void TMainWindowState::setMaximizeModeOn(bool on)
{
    if (assign(maximizeModeOn_, on))
        emit maximizeModeChanged(on);
}

void TMainWindowState::setCategoryMoveRunning(bool on)
{
    categoryMoveRunning_ = on;
}

void TMainWindowState::setToolBarsVisible(bool on)
{
    if (assign(toolBarsVisible_, on))
        emit toolBarsVisibleChanged(on);
}

void TMainWindowState::setSaveErrorReported(bool on)
{
    saveErrorReported_ = on;
}

void TMainWindowState::setEmergencyExit(bool on)
{
    emergencyExit_ = on;
}

void TMainWindowState::setSettingsFileSaved(const QString& path, bool saved)
{
    // The signal follows the set's emptiness, not a single path: a second failing file while one
    // is already unsaved sends nothing.
    const bool before = settingsFileUnsaved();
    // Removing a path that is not in the set, or inserting one that is already there, leaves the
    // set as it was.
    if (saved)
        unsavedSettingsFiles_.remove(path);
    else
        unsavedSettingsFiles_.insert(path);
    if (settingsFileUnsaved() != before)
        emit settingsFileUnsavedChanged(settingsFileUnsaved());
}

void TMainWindowState::setSearchState(TSearchState state)
{
    if (assign(searchState_, state))
        emit searchStateChanged(state);
}

void TMainWindowState::setActiveTextField(QWidget* field)
{
    activeTextField_ = field;
    activeEditLine_ = nullptr;
}

void TMainWindowState::setActiveEditLine(QWidget* line)
{
    activeEditLine_ = line;
    activeTextField_ = nullptr;
}

void TMainWindowState::clearActiveElements()
{
    activeTextField_ = nullptr;
    activeEditLine_ = nullptr;
}
