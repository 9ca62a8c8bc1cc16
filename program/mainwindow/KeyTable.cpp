/*
 * Keeps the key rows in the order they were added and, for one key combination, collects every row
 * it could trigger; keyGroupAllows then decides from the start-up and freeform flags whether a
 * row's group may act.
 */
#include "mainwindow/KeyTable.h"

void TKeyTable::add(std::initializer_list<TKeyBinding> rows)
{
    rows_.insert(rows_.end(), rows.begin(), rows.end());
}

std::vector<const TKeyBinding*> TKeyTable::matches(QKeyCombination key) const
{
    const Qt::KeyboardModifiers mods = key.keyboardModifiers() & ~Qt::KeypadModifier;
    std::vector<const TKeyBinding*> found;
    for (const TKeyBinding& row : rows_)
        if (row.key.key() == key.key()
            && (row.anyModifiers || (row.key.keyboardModifiers() | (mods & row.optional)) == mods))
            found.push_back(&row);
    return found;
}

bool keyGroupAllows(TKeyGroup group, bool startingUp, bool freeformModeOn)
{
    switch (group) {
    case TKeyGroup::Always: return true;
    case TKeyGroup::NotStarting: return !startingUp;
    case TKeyGroup::NotStartingNoFreeform: return !startingUp && !freeformModeOn;
    }
    // Reached only for a value outside the three cases, which then never acts.
    return false;
}
