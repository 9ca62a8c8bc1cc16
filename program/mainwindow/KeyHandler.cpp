/*
 * Runs the key table against every key pressed in the main window: the application-wide filter
 * passes each key press to handleKey, actingRow picks the first row whose group, condition and
 * command state allow it, and handleKey triggers that command and consumes the key unless the row
 * passes it on.
 */
#include "mainwindow/KeyHandler.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/KeyTable.h"
#include "mainwindow/MainWindowState.h"
#include "platform/KeyboardLayout.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

TKeyHandler::TKeyHandler(QWidget* window, const TKeyTable& keys, TCommandRegistry& commands,
    const TMainWindowState& state)
    : QObject(window)
    , window_(window)
    , keys_(keys)
    , commands_(commands)
    , state_(state)
{
    // Installed on the application so keys are seen before the focused control gets them.
    QCoreApplication::instance()->installEventFilter(this);
}

TKeyHandler::~TKeyHandler()
{
    // The application may already be gone when the window is destroyed.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool TKeyHandler::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        return handleKey(watched, event);
    // A release clears the passed-on event so the next press is handled afresh.
    if (event->type() == QEvent::KeyRelease)
        passedOn_ = nullptr;
    return false;
}

const TKeyBinding* TKeyHandler::actingRow(QKeyCombination key)
{
    bool statesUpdated = false;
    for (const TKeyBinding* row : keys_.matches(key)) {
        if (!keyGroupAllows(row->group, state_.startingUp(), state_.freeformModeOn()) || (row->when && !row->when()))
            continue;
        // A row without command, or a final row, acts even when its command is disabled.
        if (row->command.isEmpty() || row->final)
            return row;
        // Command states are updated at most once per lookup, and only when an enabled state must
        // be checked.
        if (!statesUpdated) {
            commands_.updateStates();
            statesUpdated = true;
        }
        if (QAction* action = commands_.action(row->command); action && action->isEnabled())
            return row;
    }
    return nullptr;
}

bool TKeyHandler::handleKey(QObject* receiver, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(receiver);
    // Keys in other windows, and a passed-on event arriving again at a parent, go through
    // untouched.
    if (!widget || widget->window() != window_ || event == passedOn_)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // With Ctrl or Alt the shortcut names the key itself, whatever symbol Shift or the layout gives it.
    QKeyCombination combination = key->keyCombination();
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        combination = QKeyCombination(key->modifiers(), Qt::Key(platform::shortcutKeyOf(*key)));
    const TKeyBinding* row = actingRow(combination);
    if (!row)
        return false;
    if (!row->command.isEmpty()) {
        // The chosen row may be final with a disabled command: then nothing runs, yet the key is
        // still consumed.
        commands_.updateStates();
        if (QAction* action = commands_.action(row->command); action && action->isEnabled()) {
            if (row->before) {
                row->before();
                // The before step may change what is enabled, so states are refreshed before
                // triggering.
                commands_.updateStates();
            }
            commands_.trigger(row->command);
        }
    }
    if (row->passOn) {
        // Remembered so that the parents receiving the same event let it pass instead of running
        // the command again.
        passedOn_ = event;
        return false;
    }
    key->accept();
    return true;
}
