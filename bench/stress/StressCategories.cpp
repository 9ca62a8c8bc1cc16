/*
 * Maps slot numbers to their column, button and file names, and finds a slot's neighbour inside
 * its group by walking kSlots. kNames and kMarkers are indexed like kSlots, so index i names one
 * category throughout. With 20 categories per column, slot 21 gives column 2, button 1 and the
 * file name "02-01-Category.cvw", with each number padded to two digits.
 */
#include "StressCategories.h"

#include "shared/LoadSaveColumn.h"

#include <algorithm>

namespace stress {

const std::array<QString, kCategories> kNames = {QStringLiteral("Alfa"), QStringLiteral("Bravo"),
    QStringLiteral("Charlie"), QStringLiteral("Spare"), QStringLiteral("Nord"), QStringLiteral("Sued")};
const std::array<QByteArray, kCategories> kMarkers = {"mkalfa", "mkbravo", "mkcharlie", "mkspare", "mknord", "mksued"};

int columnOf(int slot)
{
    return (slot - 1) / CATEGORIES_PER_COLUMN + 1;
}

int buttonOf(int slot)
{
    return (slot - 1) % CATEGORIES_PER_COLUMN + 1;
}

QString categoryFileName(int slot)
{
    return QStringLiteral("%1-%2-Category.cvw")
        .arg(columnOf(slot), 2, 10, QLatin1Char('0'))
        .arg(buttonOf(slot), 2, 10, QLatin1Char('0'));
}

QString columnFileName(int column)
{
    return QStringLiteral("Column%1.xml").arg(column);
}

int groupOf(int slot)
{
    // Any slot from kSlots[4] upward counts as group 1, even one outside kSlots.
    return slot >= kSlots[4] ? 1 : 0;
}

int slotIndex(int slot)
{
    const auto at = std::find(kSlots.begin(), kSlots.end(), slot);
    return at == kSlots.end() ? -1 : int(at - kSlots.begin());
}

int neighbourSlot(int slot, bool down)
{
    const int index = slotIndex(slot) + (down ? 1 : -1);
    // Crossing into the other group ends the walk: slot 4 downwards reaches index 4 (slot 20,
    // group 1) and gives 0, and slot 20 downwards gives 21.
    if (index < 0 || index >= kCategories || groupOf(kSlots[size_t(index)]) != groupOf(slot))
        return 0;
    return kSlots[size_t(index)];
}

} // namespace stress
