#pragma once
// Moving a category by swapping it with its neighbour, one slot at a time, and deleting a category. A
// swap exchanges the two category files through a temporary third name and the two column entries, so
// that name, colour and notes travel together; MD5 digests before and after show whether the files
// really changed places.
#include "shared/LoadSaveColumn.h"

#include <QString>
#include <array>

class TCategoryBar;
class TColumnFiles;

// The file part of a swap of categories a and b (1..60) in dataPath (with a trailing '/'). Every swap
// uses a temporary name of its own and never renames over an existing file. Shows the failure and
// checksum messages; returns true when the files changed places. A category that could not be put back
// stays in *leftover (empty when none), which the user is told.
bool switchCategoryFiles(const QString& dataPath, int a, int b, QString* leftover = nullptr);
// Exchanges the entries of a and b in columns when the pair is allowed for the shown column (neighbours
// inside it or across its edges); otherwise shows "Error: Switch Category Problem" and returns false.
bool switchColumnEntries(std::array<TColumn, 3>& columns, int shownColumn, int a, int b);

QString writeProtectionMessage(const QString& path);
QString moveFailureMessage(int step = 0); // step 0: without a step number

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

    TCategoryBar& bar_;
    TColumnFiles& columns_;
};
