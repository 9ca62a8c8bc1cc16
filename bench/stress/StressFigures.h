#pragma once
// What the save stress counts, and its report.
#include "BoxKinds.h"

#include <QString>
#include <array>
#include <map>

namespace stress {

enum Action { SWITCH, MINIMIZE, LEAVE, KEY_MOVE, MENU_MOVE, RENAME, COLOUR, DELETE, ACTIONS };
extern const char* const kActionNames[ACTIONS];
// Where the round's change worked: among buttons 1..4 of column 1, or on the pair across the column's edge.
enum Place { IN_COLUMN, ACROSS_EDGE, PLACES };

// The kills of one action at one place, by how they came.
struct KillRow {
    int all = 0, noteWrite = 0, lockChmod = 0, otherCall = 0, afterChange = 0;
};

// The rounds of one kind of fault (FaultMix.h).
struct FaultRow {
    int rounds = 0, kills = 0, killsInMoves = 0, failureBoxes = 0, waits = 0;
};

struct Figures {
    int rounds = 0, starts = 0, startsFailed = 0, kills = 0, killsWhileSaving = 0, killsInMoves = 0;
    std::array<std::array<KillRow, PLACES>, ACTIONS> killRows{};
    std::map<QString, FaultRow> byFault;
    // The second copy: rounds with it, its acts, and the first copy's starts while it ran.
    int twoCopyRounds = 0, secondTyped = 0, secondHeldColumn = 0, secondNotHeld = 0, secondNotStarted = 0,
        secondActsAfterKill = 0, startsBesideSecond = 0;
    // The faults the bench is after: each must stay 0.
    int notesLost = 0, categoriesHidden = 0, namesBesideWrongNotes = 0, secondCopyStuck = 0;
    std::array<int, STUCK_KINDS> stuck{};
    int renameLeftovers = 0, recordLeftovers = 0, otherLeftovers = 0, waitsLeftAtEnd = 0;
    // Allowed, and counted: refusals of a lock that a live copy or a waiting move holds, waits settled later.
    int refusedBesideSecond = 0, refusedWhileWaiting = 0, waitsShown = 0, waitsSettled = 0;
    int halfDeletes = 0, noteLeftovers = 0, readOnlyLeft = 0, categoriesTried = 0, columnsTried = 0;
    int keptAndNamed = 0; // copies of interrupted saves kept and named to the user by a start
    int boxCount = 0;
    qint64 elapsedMs = 0;         // the rounds and the last starts, the folder's preparation not counted
    std::map<QString, int> boxes; // by kind (BoxKinds.h)

    int locksStuck() const;
    int leftovers() const { return renameLeftovers + recordLeftovers + otherLeftovers + waitsLeftAtEnd; }
    bool noFault() const;
};

void printFigures(const Figures& f);

} // namespace stress
