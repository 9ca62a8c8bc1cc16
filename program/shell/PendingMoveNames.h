#pragma once
// What the records of unfinished category moves in the data folder (CategoryMoveRecord.h) name, read without
// changing anything: until a record is settled, it decides which names stand beside which notes, so no other
// repair or question may put names or notes into the files it names.
#include <QSet>
#include <QString>

struct TPendingMoveNames {
    bool everything = false; // a record could not be read: it may name any file
    QSet<int> columns;       // 1..3: the columns of its two categories and those whose lock it holds
    QSet<int> categories;    // 1..60
    bool namesColumn(int column) const { return everything || columns.contains(column); }
    bool namesCategory(int number) const { return everything || categories.contains(number); }
};

// The records standing in dataPath; with skipThisCopys, not those of this running copy's own moves.
TPendingMoveNames pendingMoveNames(const QString& dataPath, bool skipThisCopys = false);
