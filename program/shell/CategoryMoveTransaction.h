#pragma once
// One category move as a transaction on the data folder: its record, noted before the first file changes
// (CategoryMoveRecord.h); the exchange of the two category files, in one step or through the record's third
// name where the file system cannot; and one settling step that puts every name and colour beside its own
// notes again, however far the move came. The moving copy knows where the files stand from what its own
// calls returned and settles at once after any failure; a start, and a copy that takes over a lock of a copy
// that ended in a move, tell it from the record and the files (CategoryMoveRecord.h) and settle what that
// copy left. Where the names cannot be written, no file is moved and the record waits.
#include "shell/CategoryMoveRecord.h"

#include <QList>
#include <QString>
#include <optional>

// Whose column locks a settling meets.
enum class TColumnLocks {
    HeldByThisCopy, // the moving copy settles its own move: the locks it holds stay set
    OfEndedOwner    // the moving copy has ended: its locks are given back once the names are settled
};

enum class TSettleGoal {
    Undo,       // the move failed: back to where the files stood, unless only the move's end can be reached
    FollowFiles // wherever the files stand, the names follow them
};

struct TSettleResult {
    TMoveOutcome outcome = TMoveOutcome::Unknown; // where the files stand at the end; Unknown: cannot be told
    bool settled = false;                         // every name stands beside its notes on disk, and the record is gone
    bool filesExchanged = false;                  // the same as a flag (not for Unknown)
    QString restored;                             // a category file put back from the third name
    bool swapFileKept = false;                    // the third name holds notes of neither file: kept for the user
    QList<int> columnsWritten;
};

class TMoveTransaction {
public:
    // The transaction of a record that stands in recordPath.
    TMoveTransaction(const QString& dataPath, const TCategoryMove& move, const QString& recordPath,
        const QString& notesFolder);
    // Notes the move in its record before anything changes; empty when the folder takes no new file.
    static std::optional<TMoveTransaction> begin(const QString& dataPath, const TCategoryMove& move,
        const QString& notesFolder);

    const TCategoryMove& move() const { return move_; }
    const QString& recordPath() const { return recordPath_; }
    QString categoryPath(int index) const; // index 0: the moved category, 1: its neighbour
    QString columnPath(int column) const;

    // Notes the files as they stand now (after a save of the moved category) in the record; false when they
    // cannot be told or the record could not be written.
    bool noteFilesAgain();
    // Exchanges the two files. 0 when done; otherwise the step that failed, as the move failure message numbers
    // it (1: their attributes, 2: the exchange or one of the first two renames, 3: the third rename). Either way
    // the transaction knows where the files stand from what the calls returned, for settle().
    int apply();
    // Where the three names stand as this copy's own calls left them; empty before apply().
    const std::optional<std::array<THolder, 3>>& known() const { return known_; }
    TSettleResult settle(TSettleGoal goal, TColumnLocks locks);
    // Removes the record: the move is done and its columns are written.
    bool finish();

private:
    struct Disk;
    std::optional<Disk> look() const;
    std::array<std::optional<platform::FileIdentity>, 3> identitiesOnDisk() const;
    QString namePath(int name) const;
    bool exchange();
    bool doStep(const TFileStep& step);
    bool columnWritable(int column, TColumnLocks locks) const;
    bool writeColumn(int column, const TColumn& entries, TColumnLocks locks);
    void releaseColumns(const QList<int>& written);

    QString folder_;
    TCategoryMove move_;
    QString recordPath_;
    QString notesFolder_;
    // Set by apply() and kept up with every step this copy makes: the moving copy trusts its own calls and
    // never needs to read the files to know where they stand.
    std::optional<std::array<THolder, 3>> known_;
};
