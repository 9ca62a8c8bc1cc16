/*
 * Draws the file faults for one start of the save stress. A file-system kind is picked by weight,
 * and with even odds one aimed fault is added, its placeholders filled from the round's targets.
 * Both settings join into one CV_FILE_FAULTS string separated by ';', and the names of both go
 * into the result for the figures.
 */
#include "FaultMix.h"

#include <QRandomGenerator>
#include <iterator>

namespace stress {

namespace {

    int randomBelow(int n)
    {
        // bounded(n) gives 0..n-1, so n must be positive.
        return int(QRandomGenerator::global()->bounded(n));
    }

    struct FileSystemKind {
        const char* name;
        const char* setting;
        int weight;
    };
    // The weights add up to 100, so each is the percentage of starts with that kind.
    constexpr FileSystemKind kFileSystems[] = {
        {"plain file system", "", 30},
        {"exchange by three renames", "Exchange:*", 25},
        {"three renames, no no-replace", "Exchange:*;NoReplace:*", 15},
        {"no file identities", "Identity:*", 15},
        {"no identities, three renames", "Identity:*;Exchange:*", 15},
    };

    // "%m": the moved category's file, "%n": its neighbour's, "%c": the column file; "%p": a number of good calls
    // first, 0..passes.
    struct AimedFault {
        const char* name;
        const char* setting;
        int passes;
    };
    constexpr AimedFault kAimed[] = {
        {"exchange fails once", "ExchangeError:*:1", 0},
        {"moved file unreadable once", "Read:%m:1:%p", 3},
        {"neighbour unreadable once", "Read:%n:1:%p", 3},
        {"neighbour unreadable after 2 reads", "Read:%n:*:2", 0},
        {"moved file's save not created", "Create:%m*:1:%p", 1},
        {"moved file not renamed once", "Rename:%m:1:%p", 2},
        {"neighbour not renamed once", "Rename:%n:1:%p", 2},
        {"column not renamed once", "Rename:%c:1:%p", 1},
        {"column unreadable once", "Read:%c:1:%p", 2},
        {"third name not renamed once", "Rename:Rename_*:1:%p", 2},
        {"move record unreadable once", "Read:CategoryMove_*:1", 0},
        {"move record not removed once", "Remove:CategoryMove_*:1", 0},
    };

} // namespace

FaultMix drawFaults(const FaultTargets& targets)
{
    FaultMix mix;
    int weights = 0;
    for (const FileSystemKind& kind : kFileSystems)
        weights += kind.weight;
    // Each weight is subtracted until the roll goes negative. For a roll of 40: 40 - 30 = 10, then
    // 10 - 25 < 0 picks "exchange by three renames". Because the roll is below the sum, some kind
    // is always picked.
    int roll = randomBelow(weights);
    for (const FileSystemKind& kind : kFileSystems) {
        if ((roll -= kind.weight) < 0) {
            mix.fileSystem = QLatin1String(kind.name);
            mix.setting = QLatin1String(kind.setting);
            break;
        }
    }
    // One start in two gets an aimed fault, chosen evenly among the twelve.
    if (randomBelow(2) == 0) {
        const AimedFault& fault = kAimed[randomBelow(int(std::size(kAimed)))];
        const QString aimed = QString::fromLatin1(fault.setting)
                                  .replace(QStringLiteral("%m"), targets.moved)
                                  .replace(QStringLiteral("%n"), targets.neighbour)
                                  .replace(QStringLiteral("%c"), targets.column)
                                  .replace(QStringLiteral("%p"), QString::number(randomBelow(fault.passes + 1)));
        mix.aimed = QLatin1String(fault.name);
        // The plain file system has an empty setting, so the aimed fault then stands alone with no
        // leading ';'.
        mix.setting += (mix.setting.isEmpty() ? QString() : QStringLiteral(";")) + aimed;
    }
    return mix;
}

} // namespace stress
