/*
 * Keeps the window's commands as named QActions owned by the registry. Maps go from each name to
 * its action, to whether a handler is attached, and to whether the command is pending, while
 * order_ keeps the names in order of adding. add creates an action, or takes over a pending one,
 * and copies a row's text and states into it. attach goes through actionForAttach, which allows
 * one handler per name. updateStates runs the rules and then forces pending commands off, and
 * requireComplete ends setup by checking handlers and pending names.
 */
#include "mainwindow/CommandRegistry.h"

#include <QMenu>
#include <stdexcept>

namespace {
// A menu shows the caption and, after a tab, the shortcut text in its shortcut column.
QString menuText(const TCommand& row)
{
    // "&Backup Now" with "F9" gives "&Backup Now\tF9". Without a shortcut, the caption stands
    // alone.
    return row.shortcutText.isEmpty() ? row.caption : row.caption + u'\t' + row.shortcutText;
}
} // namespace

TCommandRegistry::TCommandRegistry(QObject* parent)
    : QObject(parent)
{
}

void TCommandRegistry::add(std::initializer_list<TCommand> rows)
{
    for (const TCommand& row : rows)
        add(row);
}

void TCommandRegistry::add(const TCommand& row)
{
    if (row.name.isEmpty())
        throw std::logic_error("command without a name");
    QAction* a = action(row.name);
    // A name already present is a duplicate unless addPending made it. In that case this row takes
    // over the existing action, keeping its place in order_ and its attached flag.
    if (a && !pending_[row.name])
        throw std::logic_error("command added twice: " + row.name.toStdString());
    if (!a) {
        a = new QAction(this);
        actions_[row.name] = a;
        attached_[row.name] = false;
        order_ << row.name;
    }
    // Clearing the flag lets this row's enabled state stand, and updateStates stops switching it
    // off.
    pending_[row.name] = false;
    a->setText(menuText(row));
    a->setObjectName(row.name);
    // The icon text drops every &, so "&Backup Now" shows as "Backup Now" on tool buttons.
    a->setIconText(QString(row.caption).remove(u'&'));
    a->setToolTip(row.hint);
    a->setEnabled(row.enabled);
    a->setVisible(row.visible);
    a->setCheckable(row.checkable);
}

void TCommandRegistry::addPending(const TCommand& row)
{
    // An existing name, pending or not, is left unchanged. The flag is set after add, because add
    // clears it.
    if (action(row.name))
        return;
    TCommand disabled = row;
    disabled.enabled = false;
    add(disabled);
    pending_[row.name] = true;
}

QStringList TCommandRegistry::pending() const
{
    QStringList names;
    // at() cannot fail here, because add gives every name in order_ an entry in both maps.
    for (const QString& name : order_)
        if (pending_.at(name))
            names << name;
    return names;
}

QAction* TCommandRegistry::action(const QString& name) const
{
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

QStringList TCommandRegistry::names() const
{
    return order_;
}

QAction* TCommandRegistry::actionForAttach(const QString& name)
{
    QAction* a = require(name);
    // require has already thrown for an unknown name, so attached_ holds an entry for this one.
    if (attached_[name])
        throw std::logic_error("command already has a handler: " + name.toStdString());
    attached_[name] = true;
    return a;
}

QStringList TCommandRegistry::unattached() const
{
    QStringList missing;
    for (const QString& name : order_)
        if (!attached_.at(name) && !pending_.at(name))
            missing << name;
    return missing;
}

void TCommandRegistry::requireComplete() const
{
    const QStringList missing = unattached();
    const QStringList waiting = pending();
    if (!missing.isEmpty() || !waiting.isEmpty())
        throw std::logic_error("commands without a handler: " + missing.join(u' ').toStdString()
            + "; still pending: " + waiting.join(u' ').toStdString());
}

bool TCommandRegistry::trigger(const QString& name)
{
    QAction* a = action(name);
    // The enabled state checked is whatever the rules or setEnabled set last.
    if (!a || !a->isEnabled())
        return false;
    a->trigger();
    return true;
}

void TCommandRegistry::addStateRule(std::function<void()> rule)
{
    rules_.push_back(std::move(rule));
}

void TCommandRegistry::updateStates()
{
    for (const auto& rule : rules_)
        rule();
    // Running after the rules, this keeps pending commands disabled even if a rule enabled them.
    for (const auto& [name, isPending] : pending_)
        if (isPending)
            actions_.at(name)->setEnabled(false);
}

QAction* TCommandRegistry::require(const QString& name) const
{
    QAction* a = action(name);
    if (!a)
        throw std::logic_error("no command named " + name.toStdString());
    return a;
}

void TCommandRegistry::setEnabled(const QString& name, bool enabled)
{
    require(name)->setEnabled(enabled);
}

void TCommandRegistry::setVisible(const QString& name, bool visible)
{
    require(name)->setVisible(visible);
}

void TCommandRegistry::setChecked(const QString& name, bool checked)
{
    require(name)->setChecked(checked);
}

void TCommandRegistry::fillMenu(QMenu* menu, const QStringList& names) const
{
    for (const QString& name : names) {
        // "-" becomes a separator. Any other unknown name throws through require.
        if (name == u"-")
            menu->addSeparator();
        else
            menu->addAction(require(name));
    }
}
