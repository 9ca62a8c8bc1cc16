/*
 * Creates the category and column files that are absent from the data folder and leaves every
 * existing file untouched. Category files are written under a temporary name and renamed into
 * place without replacing. Missing column files get their defaults, which are handed to the caller
 * and then saved.
 */
#include "shell/MissingFiles.h"

#include "shell/ColumnFiles.h"
#include "shell/Trace.h"
#include "categories/CategoryFileWriter.h"
#include "platform/FileSystem.h"
#include "shared/FileOperations.h"

#include <QFileInfo>

namespace {

QString withTrailingSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Creates the file only where none exists: written complete under a temporary name, then renamed
// into place without replacing, so a file that another copy created meanwhile is kept.
bool createIfMissing(const QString& folder, const QString& path, const QByteArray& bytes)
{
    const QString temp = buildTempFileName(folder, QFileInfo(path).fileName());
    // A temporary name equal to "ERROR" counts as failure, as does a write that fails; nothing is
    // renamed then.
    if (temp == QLatin1StringView("ERROR") || !platform::writeFileBytes(temp, bytes))
        return false;
    if (platform::renameNoReplace(temp, path))
        return true;
    platform::removeFile(temp);
    // The rename failed, but the file still counts as created when another copy put one in place
    // meanwhile.
    return platform::fileExists(path);
}

} // namespace

void completeAllMissingFiles(const QString& dataPath, bool& missingFilesCompleted, bool saveErrorReported,
    const std::function<void(int column, const TColumn& data)>& columnCreated)
{
    if (missingFilesCompleted)
        return;
    const QString folder = withTrailingSlash(dataPath);
    try {
        const QByteArray empty = newEmptyCategoryFile();
        bool complete = true;
        // Stops at the first category file that cannot be created and leaves the flag clear for a
        // later call.
        for (int index = 1; index <= 60 && complete; ++index) {
            const QString path = folder + getCategoryFilenameFromIndex1to60(index);
            if (!platform::fileExists(path))
                complete = createIfMissing(folder, path, empty);
        }
        if (complete)
            missingFilesCompleted = true;
        else
            traceMessage(QStringLiteral("Exception in completeAllMissingFiles"));
    } catch (...) {
        traceMessage(QStringLiteral("Exception in completeAllMissingFiles"));
    }

    // Column files are checked even when a category file failed. The caller hears of each default
    // column before it is saved.
    for (int n = 1; n <= COLUMN_COUNT; ++n) {
        const QString path = folder + QStringLiteral("Column%1.xml").arg(n);
        if (platform::fileExists(path))
            continue;
        const TColumn column = defaultColumn(n);
        columnCreated(n, column);
        saveColumn(column, path, saveErrorReported);
    }
}
