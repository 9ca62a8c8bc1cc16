#pragma once
// The message boxes of the save stress, told by their texts (each recorded as "answer<TAB>text").
#include <QString>
#include <optional>

namespace stress {

// The boxes that say a lock was met that this copy cannot take over.
enum Stuck { CATEGORY_STUCK, COLUMN_STUCK, NEIGHBOUR_STUCK, COLUMN_IN_USE, STUCK_KINDS };
std::optional<Stuck> stuckKind(const QString& text);
const char* stuckName(Stuck kind);

// Any box: what it is called in the figures ("move could not be settled yet", ...); empty for a box of no
// kind known here.
QString boxKind(const QString& text);
// A start's message that an interrupted move waits for a later start.
bool saysAMoveWaits(const QString& text);

} // namespace stress
