#pragma once
// Where a category stands: its number 1..60, its column 1..3 and button 1..20, and the names of the files
// that hold its notes and its column's names and colours.
#include "shared/LoadSaveColumn.h"

#include <QString>

constexpr int COLUMN_COUNT = 3;
constexpr int CATEGORY_COUNT = COLUMN_COUNT * CATEGORIES_PER_COLUMN;

// Category number 1..60 from column 1..3 and button 1..20.
inline int linearCategoryNumber(int column, int button)
{
    return button + CATEGORIES_PER_COLUMN * (column - 1);
}
// Column 1..3 and button 1..20 of category number 1..60.
inline int columnOfCategory(int number)
{
    return (number - 1) / CATEGORIES_PER_COLUMN + 1;
}
inline int buttonOfCategory(int number)
{
    return (number - 1) % CATEGORIES_PER_COLUMN + 1;
}
// "Column1.xml" .. "Column3.xml", without folder.
QString columnFileNameOf(int column);
// "01-01-Category.cvw" .. "03-20-Category.cvw" for 1..60, without folder; empty for any other number.
QString categoryFileNameOf(int number);
