#pragma once
// The window's commands: one QAction per handler, named by the handler (mnuBackupClick, StartSearchClick).
// Menus, tool bars, popup menus and the key table all use these actions, so a command has one caption,
// one enabled state and one handler wherever it shows.
//
// An area adds its own rows (add), attaches its handlers by name (attach) and adds one state rule that
// sets the enabled, visible and checked states of its commands (addStateRule). updateStates runs all
// rules; menus run it before they open, the key handler before it acts on a key.
#include <QAction>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

class QMenu;

// One row of the command table.
struct TCommand {
    QString name;              // the handler's name; also the action's object name
    QString caption = {};      // menu text with its & mnemonic
    QString shortcutText = {}; // shown in menus after a tab; the keys themselves are the key table's
    QString hint = {};         // tool tip of tool-bar buttons
    bool enabled = true;       // state at creation
    bool visible = true;
    bool checkable = false;
};

class TCommandRegistry : public QObject {
    Q_OBJECT
public:
    explicit TCommandRegistry(QObject* parent = nullptr);

    // Adds rows; a name given twice is a programming error (std::logic_error).
    void add(std::initializer_list<TCommand> rows);
    void add(const TCommand& row);
    // A command whose area is not built yet: added disabled, unless the name exists. A later add() of
    // the same name takes the action over (caption, states) so areas may register in any order.
    // Pending commands stay disabled and are listed by pending(), not by unattached().
    void addPending(const TCommand& row);
    QStringList pending() const;

    // The command's action, or nullptr for a name no row has.
    QAction* action(const QString& name) const;
    QAction* operator[](const QString& name) const { return action(name); }
    QStringList names() const; // in the order of adding

    // Connects the command's one handler; an unknown name or a second handler is a programming error.
    // handler: a member function or lambda without arguments, run in context's thread and life.
    template <class Handler> void attach(const QString& name, const QObject* context, Handler&& handler)
    {
        connect(actionForAttach(name), &QAction::triggered, context, std::forward<Handler>(handler));
    }
    // Rows nobody attached a handler to: each is a menu item or key that would do nothing.
    QStringList unattached() const;
    // Once every area is built: a row without a handler or a command still pending is a programming
    // error (std::logic_error naming them).
    void requireComplete() const;

    // Triggers the command when it is enabled; false when it is disabled or unknown.
    bool trigger(const QString& name);

    // State rules: each sets the states of its area's commands (setEnabled and friends).
    void addStateRule(std::function<void()> rule);
    void updateStates();
    void setEnabled(const QString& name, bool enabled);
    void setVisible(const QString& name, bool visible);
    void setChecked(const QString& name, bool checked);

    // Appends the commands to a menu; "-" makes a separator.
    void fillMenu(QMenu* menu, const QStringList& names) const;

private:
    QAction* actionForAttach(const QString& name);
    QAction* require(const QString& name) const; // the action; an unknown name is a programming error

    std::map<QString, QAction*> actions_;
    std::map<QString, bool> attached_;
    std::map<QString, bool> pending_;
    QStringList order_;
    std::vector<std::function<void()>> rules_;
};
