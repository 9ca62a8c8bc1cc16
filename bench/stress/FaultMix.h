#pragma once
// The file faults a start of the save stress runs with (CV_FILE_FAULTS, platform/FileFaults.h): a kind of file
// system (one that exchanges two names in one step or not, renames without replacing or not, keeps file
// identities or not) and, in half of the starts, one fault aimed at a file the round's change touches, some
// after the first good calls. Each fault lasts a call or two, or hits the third name of a swap or a neighbour
// that the program can do without, so that the program can still work: the point is that every failure is
// settled, not that nothing fails.
#include <QString>
#include <QStringList>

namespace stress {

// The files of the round's change: the shown category's, its neighbour's (that of the move, or the next
// category of the group) and a column file of the change.
struct FaultTargets {
    QString moved;
    QString neighbour;
    QString column;
};

struct FaultMix {
    QString setting;    // for CV_FILE_FAULTS; empty: none
    QString fileSystem; // what the kind of file system is called in the figures
    QString aimed;      // what the aimed fault is called in the figures; empty: none
    QStringList kinds() const { return aimed.isEmpty() ? QStringList{fileSystem} : QStringList{fileSystem, aimed}; }
};

// Drawn with QRandomGenerator::global().
FaultMix drawFaults(const FaultTargets& targets);

} // namespace stress
