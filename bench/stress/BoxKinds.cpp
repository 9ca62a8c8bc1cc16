/*
 * Names the message boxes of the save stress from their texts. boxKind first asks stuckKind, which
 * matches the four lock-refused openings. Otherwise boxKind takes the first entry of kKinds whose
 * part fits, either as a prefix or, for a part starting with '*', anywhere in the text.
 * saysAMoveWaits reuses kKinds[0]'s part without its '*'.
 */
#include "BoxKinds.h"

#include <iterator>

namespace stress {

namespace {

    struct Kind {
        const char* part; // at the start of the text, or anywhere in it when it begins with '*'
        const char* name;
    };
    // In this order: the first that fits names the box.
    constexpr Kind kKinds[] = {
        {"*could not be settled yet", "move could not be settled yet"},
        {"A move of a category was interrupted", "interrupted move settled"},
        {"*and the copy it left is still in the folder", "move not begun: an interrupted save's copy is there"},
        {"A save of", "interrupted save's copy offered"},
        {"*and have been kept", "interrupted saves' copies kept and named"},
        {"This category was still locked", "lock of an ended copy taken over"},
        {"Do you really want to delete", "delete question"},
        {"Another copy of Corvellum has saved", "another copy has saved: replace?"},
        {"Could not save the file", "save failed: try again?"},
        {"*could not be saved, so it has not been moved", "move not begun: save failed"},
        {"The category cannot be moved: no file can be written", "move not begun: folder not writable"},
        {"FATAL ERROR! Could not move Category!", "move failed and settled"},
        {"The category has been moved, but the new order", "move done, names written later"},
        {"The names of the two categories could not all be written back", "move undone, names written later"},
        {"*could not be put back. They are kept in the file", "notes kept in a third name"},
        {"*checksum", "checksum warning"},
    };

    bool fits(const char* part, const QString& text)
    {
        // part + 1 skips the '*' so only the words after it are searched.
        return part[0] == '*' ? text.contains(QLatin1String(part + 1)) : text.startsWith(QLatin1String(part));
    }

    // Both arrays are indexed by Stuck, so they must keep the order of its enumerators.
    constexpr const char* kStuckTexts[STUCK_KINDS] = {"This Category is write protected",
        "This Column is write protected", "Cannot access ", "The category cannot be moved: the file"};
    constexpr const char* kStuckNames[STUCK_KINDS] = {"category", "column", "neighbour of a move", "column of a move"};

} // namespace

std::optional<Stuck> stuckKind(const QString& text)
{
    for (int k = 0; k < STUCK_KINDS; ++k)
        if (text.startsWith(QLatin1String(kStuckTexts[k])) && text.contains(u"write protected"))
            return Stuck(k);
    return std::nullopt;
}

const char* stuckName(Stuck kind)
{
    // kind must be one of the four real kinds; STUCK_KINDS is the count and lies past the end of
    // the array.
    return kStuckNames[kind];
}

QString boxKind(const QString& text)
{
    if (const std::optional<Stuck> stuck = stuckKind(text))
        return QStringLiteral("lock refused: ") + QLatin1String(kStuckNames[*stuck]);
    for (const Kind& kind : kKinds)
        if (fits(kind.part, text))
            return QLatin1String(kind.name);
    // No opening or part fits, so the box has no known kind.
    return {};
}

bool saysAMoveWaits(const QString& text)
{
    // Depends on kKinds[0] being the '*' entry for a move that could not be settled; moving that
    // entry changes what this finds.
    return text.contains(QLatin1String(kKinds[0].part + 1));
}

} // namespace stress
