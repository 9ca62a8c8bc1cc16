/*
 * Prints the stress run's figures as a plain-text report. The report opens with headline counts
 * and timing, then tables of kills by action and place, rounds by fault kind and second-copy
 * activity. It closes with the fault counters, the allowed refusals and a count of boxes by kind.
 * locksStuck and noFault fold several counters into totals, and noFault is true only when notes
 * lost, hidden categories, misplaced names, stuck locks and leftovers are all zero.
 */
#include "StressFigures.h"

#include <cstdio>
#include <numeric>

namespace stress {

// One name per action index, in the order the kill table prints its rows.
const char* const kActionNames[ACTIONS]
    = {"switch", "minimize", "leave", "key move", "menu move", "rename", "colour", "delete"};

int Figures::locksStuck() const
{
    // The stuck counters are summed and the second copy's stuck locks are added, so the total
    // covers both.
    return std::accumulate(stuck.begin(), stuck.end(), 0) + secondCopyStuck;
}

bool Figures::noFault() const
{
    return notesLost == 0 && categoriesHidden == 0 && namesBesideWrongNotes == 0 && locksStuck() == 0
        && leftovers() == 0;
}

void printFigures(const Figures& f)
{
    std::printf("\nrounds %d, starts checked %d (%d did not start), kills %d: inside a move (its column locked) %d, "
                "with a save's temporary file present %d\n",
        f.rounds, f.starts, f.startsFailed, f.kills, f.killsInMoves, f.killsWhileSaving);
    // Zero rounds prints 0.0 instead of dividing by zero; 600000 ms over 20 rounds prints 10.0
    // minutes and 30.0 seconds a round.
    std::printf("time %.1f minutes, %.1f seconds a round\n", double(f.elapsedMs) / 60000.0,
        f.rounds ? double(f.elapsedMs) / 1000.0 / f.rounds : 0.0);

    std::printf("\n%-26s %6s %12s %12s %12s %14s %8s\n", "kills by action", "all", "note write", "lock chmod",
        "other call", "after change", "random");
    KillRow total;
    for (int a = 0; a < ACTIONS; ++a)
        for (int p = 0; p < PLACES; ++p) {
            const KillRow& r = f.killRows[size_t(a)][size_t(p)];
            // The edge-pair row is printed only when it has kills, while every other row is
            // printed even at zero.
            if (r.all == 0 && p == ACROSS_EDGE)
                continue;
            // Random is the remainder not attributed to any trigger: all 10 with 3, 2, 1 and 1
            // attributed leaves 3.
            const int random = r.all - r.noteWrite - r.lockChmod - r.otherCall - r.afterChange;
            const QString name = QLatin1String(kActionNames[a]) + (p == ACROSS_EDGE ? " (the edge pair)" : "");
            std::printf("%-26s %6d %12d %12d %12d %14d %8d\n", qPrintable(name), r.all, r.noteWrite, r.lockChmod,
                r.otherCall, r.afterChange, random);
            total.all += r.all;
            total.noteWrite += r.noteWrite;
            total.lockChmod += r.lockChmod;
            total.otherCall += r.otherCall;
            total.afterChange += r.afterChange;
        }
    // The total's random column uses the same subtraction on the summed columns, so it equals the
    // sum of the printed rows' random figures.
    std::printf("%-26s %6d %12d %12d %12d %14d %8d\n", "total", total.all, total.noteWrite, total.lockChmod,
        total.otherCall, total.afterChange,
        total.all - total.noteWrite - total.lockChmod - total.otherCall - total.afterChange);

    std::printf("\n%-36s %7s %6s %14s %14s %6s\n", "rounds by fault kind", "rounds", "kills", "kills in moves",
        "failure boxes", "waits");
    for (const auto& [kind, r] : f.byFault)
        std::printf("%-36s %7d %6d %14d %14d %6d\n", qPrintable(kind), r.rounds, r.kills, r.killsInMoves,
            r.failureBoxes, r.waits);

    std::printf("\nsecond copy (another login): in %d rounds (%d did not start); typed into a category of its own "
                "%d, held a column's lock %d (refused it %d), of them after the first copy's kill %d; the first copy's "
                "starts beside it %d\n",
        f.twoCopyRounds, f.secondNotStarted, f.secondTyped, f.secondHeldColumn, f.secondNotHeld, f.secondActsAfterKill,
        f.startsBesideSecond);

    // The first lock figure is locksStuck(), which includes secondCopyStuck, shown last inside the
    // bracket.
    std::printf("\nnotes lost %d, categories hidden %d, names beside the wrong notes %d\n"
                "locks left stuck %d (category %d, column %d, neighbour of a move %d, column of a move %d, met by the "
                "second copy after the kill %d); tried in %d categories and %d columns after a kill\n"
                "leftovers after a start that named no waiting move: Rename_*.tmp %d, CategoryMove_*.tmp %d, other "
                "*.tmp %d; moves still waiting at the end %d\n"
                "allowed: locks refused while the second copy held them %d, while a move waited %d; moves that "
                "could not be settled yet %d, settled by a later start %d\n"
                "also seen: deletes left half done %d, read-only files after a start %d, lock notes' new files %d, "
                "interrupted saves' copies kept and named to the user %d\n",
        f.notesLost, f.categoriesHidden, f.namesBesideWrongNotes, f.locksStuck(), f.stuck[CATEGORY_STUCK],
        f.stuck[COLUMN_STUCK], f.stuck[NEIGHBOUR_STUCK], f.stuck[COLUMN_IN_USE], f.secondCopyStuck, f.categoriesTried,
        f.columnsTried, f.renameLeftovers, f.recordLeftovers, f.otherLeftovers, f.waitsLeftAtEnd, f.refusedBesideSecond,
        f.refusedWhileWaiting, f.waitsShown, f.waitsSettled, f.halfDeletes, f.readOnlyLeft, f.noteLeftovers,
        f.keptAndNamed);

    // boxCount is printed as it stands and is not computed from the per-kind counts below.
    std::printf("\nboxes shown %d, by kind:\n", f.boxCount);
    for (const auto& [kind, count] : f.boxes)
        std::printf("  %-52s %6d\n", qPrintable(kind), count);
}

} // namespace stress
