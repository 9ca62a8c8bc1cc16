/*
 * Keeps two hashes in step: byName_ maps each lower-cased name to a guarded control, and nameOf_
 * maps each control to its name as written. add fills both and subscribes to the control's renames
 * and destruction. onNameChanged moves a rename's entry or refuses it, and forget clears both
 * entries for remove and for a destroyed control.
 */
#include "pages/NameRegistry.h"

#include <QWidget>

TNameRegistry::TNameRegistry(QObject* parent)
    : QObject(parent)
{
}

bool TNameRegistry::add(QWidget* control, const QString& name)
{
    if (!control || name.isEmpty())
        return false;
    // Re-adding a control under its own name is allowed, but "Page3" is refused while another
    // control holds "page3".
    if (QWidget* holder = find(name); holder && holder != control)
        return false;
    // Dropping the old entry and connections first keeps one connection per signal and frees the
    // old name.
    remove(control);
    byName_.insert(key(name), control);
    nameOf_.insert(control, name);
    control->setObjectName(name);
    connect(control, &QObject::objectNameChanged, this,
        [this, control](const QString& newName) { onNameChanged(control, newName); });
    connect(control, &QObject::destroyed, this, &TNameRegistry::onDestroyed);
    return true;
}

QWidget* TNameRegistry::find(const QString& name) const
{
    const auto it = byName_.constFind(key(name));
    return it == byName_.constEnd() ? nullptr : it->data();
}

void TNameRegistry::remove(QWidget* control)
{
    if (forget(control))
        disconnect(control, nullptr, this, nullptr);
}

void TNameRegistry::onNameChanged(QObject* object, const QString& name)
{
    const auto it = nameOf_.find(object);
    if (it == nameOf_.end() || *it == name)
        return;
    QWidget* holder = find(name);
    if (name.isEmpty() || (holder && holder != object)) {
        // Two controls must never answer to one name: take the registered name back. The nested
        // signal carries that name and ends above.
        object->setObjectName(*it);
        return;
    }
    const QPointer<QWidget> control = byName_.take(key(*it));
    byName_.insert(key(name), control);
    *it = name;
}

void TNameRegistry::onDestroyed(QObject* object)
{
    forget(object);
}

bool TNameRegistry::forget(QObject* object)
{
    const auto it = nameOf_.find(object);
    if (it == nameOf_.end())
        return false;
    byName_.remove(key(*it));
    nameOf_.erase(it);
    return true;
}
