#pragma once
// A category move in progress, noted in a small file of the data folder ("CategoryMove_{GUID}.tmp"). The
// note is put in place complete and synced before the first file of the move changes, and removed once
// the column files hold the new order. It names the files the two category names stood for when the move
// began: by their identity (device and inode) where the folder's file system keeps identities, so that
// where the files stand can be told with stat alone, also for equal files and for one file under two
// names; else by the MD5 digests of their content. A start that finds a record left by a copy that has
// ended so tells how far the move came, and finishes or undoes it so that every category's name and
// colour stand beside its own notes.
#include "shared/LoadSaveColumn.h"
#include "categories/LockOwner.h"
#include "platform/FileSystem.h"
#include "platform/ProcessIdentity.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

struct TCategoryMove {
    std::array<int, 2> numbers{};     // the moved category (1..60) and the neighbour it changes places with
    std::array<TCategory, 2> entries; // their column entries before the move
    // The files of the two names before the move: their identities, or (where the file system does not keep
    // identities, and in records of the older form) the digests of their content.
    std::array<std::optional<platform::FileIdentity>, 2> identities;
    std::array<QString, 2> digests;
    QString swapName;                // "Rename_{GUID}.tmp": the third name where the files cannot be exchanged
    QList<int> lockedColumns;        // column files (1..3) whose lock the moving copy holds
    platform::ProcessIdentity owner; // the moving copy
    platform::BootIdentity boot;
    // The moving copy as the notes of its locks name it.
    TLockOwner lockOwner() const { return {owner, boot}; }
    bool byIdentity() const { return identities[0] && identities[1]; }
};

inline constexpr QLatin1StringView kMoveRecordPrefix("CategoryMove_");

// Notes in move which files the two category files in dataPath (with a trailing '/') are now: their
// identities where the folder keeps them, else their digests. False when a file is missing or cannot be read.
bool noteFilesOfMove(TCategoryMove& move, const QString& dataPath);
// Puts the record of move in place in dataPath (with a trailing '/'); its path, empty when the folder takes
// no new file.
QString writeMoveRecord(const QString& dataPath, const TCategoryMove& move);
// Replaces the record in path by one of move, in one step.
bool rewriteMoveRecord(const QString& path, const TCategoryMove& move);
bool removeMoveRecord(const QString& path);
// The record in path; empty when it cannot be read now (unreadable set) or is not a record of a move.
std::optional<TCategoryMove> readMoveRecord(const QString& path, bool* unreadable = nullptr);

// What one of the move's three names (the two category files and the third name) stands for now.
enum class THolder : uint8_t {
    Missing,
    First,  // the moved category's file as the move found it
    Second, // the neighbour's
    Either, // the two files were equal, and this name holds that content (told by digests only)
    Other   // neither: saved since, or a file the move does not know
};
inline constexpr int kThirdName = 2; // the index of the third name among the three

// What stands on disk for a record.
struct TMoveOnDisk {
    std::array<THolder, 3> names{THolder::Missing, THolder::Missing, THolder::Missing};
    std::array<TCategory, 2> columnEntries; // the column files' entries of both numbers
};

// Where the files of a record stand, told by the record's identities or digests; name 0 and 1 are the two
// category files (empty: missing), 2 the third name.
std::array<THolder, 3> holdersByIdentity(const TCategoryMove& move,
    const std::array<std::optional<platform::FileIdentity>, 3>& found, std::optional<uint64_t> folderDevice);
std::array<THolder, 3> holdersByDigest(const TCategoryMove& move, const std::array<std::optional<QString>, 3>& found);

enum class TMoveOutcome {
    Finished, // the files stand exchanged: the names and colours follow them
    Undone,   // the files stand where they were: so do the names and colours
    Unknown   // a file changed since in another way, or is gone: nothing is touched
};

// One step on the files: a name that stands for a file another name holds already goes, or the third name's
// file goes under a category name that is missing.
struct TFileStep {
    enum Kind : uint8_t { RemoveName, PutThirdNameAt } kind = RemoveName;
    int name = 0; // 0..2
    friend bool operator==(const TFileStep&, const TFileStep&) = default;
};

// What settling a record does, as far as the files on disk decide it.
struct TMoveRepair {
    QList<TFileStep> steps; // to the nearest state in which each name holds a whole file
    TMoveOutcome outcome = TMoveOutcome::Unknown;
    std::array<std::optional<TCategory>, 2> writeEntries; // column entries to write for the two numbers
    bool keepsThirdName = false;                          // the third name holds notes of neither name: kept
};

TMoveRepair decideMoveRepair(const TCategoryMove& move, const TMoveOnDisk& disk);
// The names after step.
std::array<THolder, 3> afterStep(std::array<THolder, 3> names, const TFileStep& step);
// The column entries to write so that the names follow files that stand exchanged or not; an entry that
// is neither of the move's two was changed since and stays.
std::array<std::optional<TCategory>, 2> entriesToWrite(const TCategoryMove& move, bool exchanged,
    const std::array<TCategory, 2>& columnEntries);
