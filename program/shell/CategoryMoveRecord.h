#pragma once
// A category move in progress, noted in a small file of the data folder ("CategoryMove_{GUID}.tmp"). The
// note is put in place complete and synced before the first file of the move changes, and removed once
// the column files hold the new order; so a start that finds one left by a copy that has ended can tell
// from the files on disk how far the move came, and finish or undo it so that every category's name and
// colour stand beside its own notes.
#include "shared/LoadSaveColumn.h"
#include "categories/LockOwner.h"
#include "platform/ProcessIdentity.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

struct TCategoryMove {
    std::array<int, 2> numbers{};     // the moved category (1..60) and the neighbour it changes places with
    std::array<TCategory, 2> entries; // their column entries before the move
    std::array<QString, 2> digests;   // MD5 of their files before the move
    QString swapName;                 // "Rename_{GUID}.tmp": the third name where the files cannot be exchanged
    QList<int> lockedColumns;         // column files (1..3) whose lock the moving copy holds
    platform::ProcessIdentity owner;  // the moving copy
    platform::BootIdentity boot;
    // The moving copy as the notes of its locks name it.
    TLockOwner lockOwner() const { return {owner, boot}; }
};

inline constexpr QLatin1StringView kMoveRecordPrefix("CategoryMove_");

// Puts the record of move in place in dataPath (with a trailing '/'); its path, empty when the folder takes
// no new file.
QString writeMoveRecord(const QString& dataPath, const TCategoryMove& move);
bool removeMoveRecord(const QString& path);
// The record in path; empty when it is not a whole record.
std::optional<TCategoryMove> readMoveRecord(const QString& path);

// What stands on disk for a record.
struct TMoveOnDisk {
    std::array<std::optional<QString>, 2> fileDigests; // empty: the category file is missing
    std::optional<QString> swapDigest;                 // the third name's file, when it is there
    std::array<TCategory, 2> columnEntries;            // the column files' entries of both numbers
};

enum class TMoveOutcome {
    Finished, // the files stand exchanged: the names and colours follow them
    Undone,   // the files stand where they were: so do the names and colours
    Unknown   // a file changed since in another way: nothing is touched
};

// What settling a record does, as far as the files on disk decide it.
struct TMoveRepair {
    int putSwapFileAt = -1;      // 0 or 1: the third name's file goes back under that category's name
    bool removeSwapFile = false; // it holds what one of the two files holds already
    TMoveOutcome outcome = TMoveOutcome::Unknown;
    std::array<std::optional<TCategory>, 2> writeEntries; // column entries to write for the two numbers
};

TMoveRepair decideMoveRepair(const TCategoryMove& move, const TMoveOnDisk& disk);
// Whether the two files (their digests; empty: missing) stand exchanged, told by the record's digests and,
// for equal files, by the column entries; empty when it cannot be told.
std::optional<bool> filesStandExchanged(const TCategoryMove& move, const std::array<std::optional<QString>, 2>& files,
    const std::array<TCategory, 2>& columnEntries);
// The column entries to write so that the names follow files that stand exchanged or not; an entry that
// is neither of the move's two was changed since and stays.
std::array<std::optional<TCategory>, 2> entriesToWrite(const TCategoryMove& move, bool exchanged,
    const std::array<TCategory, 2>& columnEntries);
