#pragma once
// Moving a category by swapping it with its neighbour, one slot at a time, and deleting a category. A
// swap exchanges the two category files (in one step, or through a temporary third name) and the two
// column entries, so that name, colour and notes travel together; the exchange's own result says whether
// the files changed places.
#include "shell/CategoryMoveTransaction.h"
#include "shared/LoadSaveColumn.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class TCategoryBar;
class TColumnFiles;

// Exchanges the entries of a and b in columns when the pair is allowed for the shown column (neighbours
// inside it or across its edges); otherwise shows "Error: Switch Category Problem" and returns false.
bool switchColumnEntries(std::array<TColumn, 3>& columns, int shownColumn, int a, int b);

QString writeProtectionMessage(const QString& path);
QString moveFailureMessage(int step = 0); // step 0: without a step number
// A move across a column's edge saves its category first; one that could not be saved is not moved.
QString moveNotSavedMessage(const QString& name);
// A move needs new files in the data folder for a moment.
QString folderWriteProtectedMessage(const QString& dataPath);
// A move across a column's edge needs the locks of all three column files.
QString columnInUseMessage(const QString& path);
// A failed move could not be undone, so it was completed, but its column files could not be written yet.
QString moveNotWrittenMessage();
// A failed move was undone, but a column file could not be written back yet.
QString moveNotSettledMessage();

class TCategoryMoves {
public:
    TCategoryMoves(TCategoryBar& bar, TColumnFiles& columns);

    void mnuDeleteCategoryClick();
    void clearCategoryButAsk();
    void mnuMoveUpClick() { menuMove(true); }
    void mnuMoveDownClick() { menuMove(false); }
    // Ctrl+Alt+Up / Ctrl+Alt+Down: one step of the shown category.
    void keyMoveCategory(bool up);
    // One step with the neighbour test; the caller has locked the column or columns. True when it moved.
    bool MoveCategoryUpCheckThenMove() { return moveCheckThenMove(true); }
    bool MoveCategoryDownCheckThenMove() { return moveCheckThenMove(false); }
    bool moveCategoryUp() { return moveCategory(true); }
    bool moveCategoryDown() { return moveCategory(false); }
    bool switchCategory(int a, int b);
    // The same for a move already described, whose transaction the caller may have begun (its record written).
    // Any failure is settled at once: the files go back where they stood (or, where only that can be
    // reached, to the move's end, and the move stands done).
    bool switchCategory(const TCategoryMove& move, std::optional<TMoveTransaction>& transaction);
    // The move of category a (1..60) with its neighbour b as it stands now, for its record.
    TCategoryMove describeMove(int a, int b) const;
    // The moves of a drop: from button `from` to `target` of the shown column (0 and 21 cross into the
    // neighbouring column).
    void moveByDrop(int from, int target, bool crossing);

private:
    void menuMove(bool up);
    bool lockedStep(bool up); // false when the lock was refused
    bool moveCheckThenMove(bool up);
    bool moveCategory(bool up);
    bool lockForMove(bool allColumns);
    void unlockAfterMove(bool allColumns);
    void saveCategory();
    void removeFinishedRecords();
    // After a failure at step (0: its box is shown already): settles the files and names and tells the user.
    // True when the move stands done after all.
    bool settleFailedMove(TMoveTransaction& transaction, int step);
    // Where the files keep no identities: the digests after an exchange, with the warnings of a medium that
    // does not hold what was written.
    void warnOfDigestsAfterExchange(const TMoveTransaction& transaction);
    // The file stands under its name as the move found it.
    static bool fileCameBack(const TMoveTransaction& transaction, int index);
    void showMoveOnScreen();

    TCategoryBar& bar_;
    TColumnFiles& columns_;
    QStringList finishedRecords_; // moves whose files and columns are done, until the columns are unlocked
};
