#pragma once
// The six categories of the save stress and where they may stand. Four at buttons 1..4 of column 1 ("Alfa",
// "Bravo", "Charlie" and the small "Spare"), which move among themselves, and a pair across the edge of column
// 1, "Nord" at its button 20 and "Sued" at button 1 of column 2, which change places with each other. Each is
// told by a marker word of its own at the start of its notes, wherever it has moved. A slot is a category's
// number over all columns (1..60), so the pair stands at slots 20 and 21.
#include <QByteArray>
#include <QString>
#include <array>

namespace stress {

constexpr int kCategories = 6;
constexpr int kSpare = 3; // the small one, which the bench deletes
constexpr std::array<int, kCategories> kSlots = {1, 2, 3, 4, 20, 21};
extern const std::array<QString, kCategories> kNames;
extern const std::array<QByteArray, kCategories> kMarkers;

int columnOf(int slot);
int buttonOf(int slot); // within its column, 1..20
QString categoryFileName(int slot);
QString columnFileName(int column);
// 0: buttons 1..4 of column 1; 1: the pair across the column's edge. Categories never leave their group.
int groupOf(int slot);
// The index of slot in kSlots, or -1.
int slotIndex(int slot);
// The next slot of the same group downwards (Ctrl+Down, a move down) or upwards; 0 at the group's end.
int neighbourSlot(int slot, bool down);

} // namespace stress
