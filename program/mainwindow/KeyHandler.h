#pragma once
// The window's key preview: an application event filter that looks at every key pressed in the main
// window (never in its dialogs or message boxes) before the focused control does, and runs the command
// the key table names for it. A key that ran a command is consumed, so its character is never typed.
#include <QKeyCombination>
#include <QObject>

class QEvent;
class QWidget;
class TCommandRegistry;
class TKeyTable;
struct TKeyBinding;
class TMainWindowState;

class TKeyHandler : public QObject {
    Q_OBJECT
public:
    TKeyHandler(QWidget* window, const TKeyTable& keys, TCommandRegistry& commands, const TMainWindowState& state);
    ~TKeyHandler() override;

    // True when the key ran a command and must not reach the control.
    bool handleKey(QObject* receiver, QEvent* event);
    // The row that acts on this key now (groups, conditions and enabled states asked); nullptr: none,
    // the key goes to the control.
    const TKeyBinding* actingRow(QKeyCombination key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    const TKeyTable& keys_;
    TCommandRegistry& commands_;
    const TMainWindowState& state_;
    // A key passed on after its command travels up to the parents; each sees it, it acts once.
    const QEvent* passedOn_ = nullptr;
};
