#pragma once
// One column of the category bar (Column1.xml to Column3.xml): the names and colours of its 20 buttons.
#include "platform/FileSystem.h"
#include "shared/LoadSaveState.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

enum TCategoryColor : uint8_t {
    CATEGORYNORMAL = 0,
    CATEGORYRED = 1,
    CATEGORYGREEN = 2,
    CATEGORYBLUE = 3,
    CATEGORYYELLOW = 4,
    CATEGORYORANGE = 5,
    CATEGORYGRAY = 6,
    CATEGORYPURPLE = 7,
    CATEGORYAQUA = 8
};

struct TCategory {
    QString categoryName; // empty for a slot without a category
    TCategoryColor categoryColor = CATEGORYNORMAL;
    friend bool operator==(const TCategory&, const TCategory&) = default;
};

constexpr int CATEGORIES_PER_COLUMN = 20;

struct TColumn {
    // Entry n of the bar (1..20) is columnCategories[n - 1].
    std::array<TCategory, CATEGORIES_PER_COLUMN> columnCategories;
    TInternalLoadSaveState columnInternalLoadSaveState = RESULT_LOADSAVEOKAY;
    friend bool operator==(const TColumn&, const TColumn&) = default;
};

void clearColumn(TColumn& column);
// The column written when its file is missing at the first start (columnNumber 1..3).
TColumn defaultColumn(int columnNumber);
// readTime, when given, gets the last-write time of the file read (empty when it could not be read).
TColumn loadColumn(const QString& fileName, std::optional<platform::FileTime>* readTime = nullptr);
// 0 when the file was written, 1 when not.
uint8_t saveColumn(const TColumn& column, const QString& fileName, bool noWait);
// The file's bytes as saveColumn writes them.
QByteArray columnFileBytes(const TColumn& column);
