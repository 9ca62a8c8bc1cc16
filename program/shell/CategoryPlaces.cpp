/*
 * Builds the bare file names of a column and of a category from the category's number.
 */
#include "shell/CategoryPlaces.h"

QString columnFileNameOf(int column)
{
    return QStringLiteral("Column%1.xml").arg(column);
}

QString categoryFileNameOf(int number)
{
    if (number < 1 || number > CATEGORY_COUNT)
        return {};
    // Number 25 gives column 2, button 5, so "02-05-Category.cvw".
    return QStringLiteral("0%1-%2-Category.cvw")
        .arg(columnOfCategory(number))
        .arg(buttonOfCategory(number), 2, 10, QLatin1Char('0'));
}
