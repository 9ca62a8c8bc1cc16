#pragma once
// The main window's keys: which key runs which command of the command registry. The window sees every
// key before its controls (TKeyHandler); the commands' shortcut texts only show in the menus, so no key
// fires twice.
//
// Rows are tried in the order they were added; the first row whose key matches, whose group and condition
// allow it now and whose command is enabled acts. A disabled command lets the key go on to the next row
// and, failing all, to the focused control (Ctrl+V pastes a category when one is in the clipboard, else
// text), unless the row is final: then the key ends there, consumed, so that an Alt combination never
// types its letter into a field.
#include <QKeyCombination>
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

// When a key acts: always, not while the program starts, or neither while starting nor in freeform editing.
enum class TKeyGroup { Always, NotStarting, NotStartingNoFreeform };

struct TKeyBinding {
    QKeyCombination key; // the key with exactly these modifiers (the keypad flag is ignored)
    QString command;     // a name of the command registry; empty: the key is only swallowed
    TKeyGroup group = TKeyGroup::NotStartingNoFreeform;
    bool anyModifiers = false;           // the key acts whatever modifiers are held
    bool passOn = false;                 // after the command, the key still reaches the focused control
    Qt::KeyboardModifiers optional = {}; // modifiers that may be held besides the key's own
    std::function<bool()> when = {};     // the row applies only while this holds; empty: always
    bool final = false;                  // a disabled command still ends the key here, consumed
    std::function<void()> before = {};   // runs before the command (ending the editing modes)
};

class TKeyTable {
public:
    void add(std::initializer_list<TKeyBinding> rows);
    const std::vector<TKeyBinding>& rows() const { return rows_; }
    // The rows for this key, in table order (their groups and conditions not yet asked).
    std::vector<const TKeyBinding*> matches(QKeyCombination key) const;

private:
    std::vector<TKeyBinding> rows_;
};

bool keyGroupAllows(TKeyGroup group, bool startingUp, bool freeformModeOn);
