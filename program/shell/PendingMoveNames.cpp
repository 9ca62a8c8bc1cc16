/*
 * Lists the category and column numbers named by the complete move records in the data folder,
 * reading each record and changing nothing.
 */
#include "shell/PendingMoveNames.h"

#include "shell/CategoryMoveRecord.h"
#include "shell/CategoryPlaces.h"

#include <QDir>
#include <QRegularExpression>

TPendingMoveNames pendingMoveNames(const QString& dataPath, bool skipThisCopys)
{
    // Only a record under its whole name was put in place; a partial one belongs to a move that never began.
    static const QRegularExpression whole(QRegularExpression::anchoredPattern(kMoveRecordPrefix
        + QStringLiteral("\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}\\.tmp")));
    const QDir folder(dataPath);
    TPendingMoveNames names;
    for (const QString& name : folder.entryList({kMoveRecordPrefix + QStringLiteral("*")}, QDir::Files)) {
        if (!whole.match(name).hasMatch())
            continue;
        const std::optional<TCategoryMove> move = readMoveRecord(folder.filePath(name));
        // A record under the whole name that cannot be read may name anything, so it marks
        // everything, but the scan goes on.
        if (!move) {
            names.everything = true;
            continue;
        }
        if (skipThisCopys && move->lockOwner() == TLockOwner::thisCopy())
            continue;
        // Each moved category also adds the column that columnOfCategory maps it to.
        for (const int number : move->numbers) {
            names.categories.insert(number);
            names.columns.insert(columnOfCategory(number));
        }
        for (const int column : move->lockedColumns)
            names.columns.insert(column);
    }
    return names;
}
