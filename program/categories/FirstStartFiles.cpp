/*
 * Puts the shipped tutorial categories into the data folder on a first start and looks for
 * databases left by earlier installations. copyTutorialFiles moves each tutorial file only where
 * no matching category exists. previousInstallationFolders builds the list of candidate folders
 * from the installation roots and the data folder's parent. detectPreviousInstallations runs
 * detectPreviousDatabaseInFolder on each of them, and every database found is reported to the
 * user.
 */
#include "categories/FirstStartFiles.h"

#include "categories/OldDatabaseFiles.h"

#include "platform/FileSystem.h"
#include "shell/MessageRoutines.h"

#include <QDir>
#include <QFileInfo>
#include <array>

namespace {

QString withTrailingSlash(const QString& folder)
{
    // Lets callers append file or folder names whether the path came with its final slash or
    // without it.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

bool fileExistsAnyCase(const QString& folder, const QString& name)
{
    return !findFileAnyCase(folder, name).isEmpty();
}

// Categories of column 1 that the tutorial fills; "01" also names the older database's "01 Site.QD5".
constexpr std::array<const char*, 4> TUTORIAL_CATEGORIES{"01", "02", "03", "20"};

bool holdsDatabase(const QString& folder)
{
    return platform::fileExists(folder + QStringLiteral("01-01-Category.cvw"))
        || fileExistsAnyCase(folder, QStringLiteral("01 Site.QD5"));
}

void showPreviousDatabase(const QString& folder)
{
    showInformation(QStringLiteral("Attention! Corvellum detected a database of a previous installation in %1\r\nThis "
                                   "database will not be imported automatically, but you can restore it if you need "
                                   "it with the Restore Facillity (in the Configuraration -> Backup).")
                        .arg(folder));
}

} // namespace

void copyTutorialFiles(const QString& dataPath)
{
    const QString data = withTrailingSlash(dataPath);
    const QString tutorial = data + QStringLiteral("Tutorial/");
    for (const char* category : TUTORIAL_CATEGORIES) {
        const QString number = QLatin1StringView(category);
        // Example: "02" gives the target "01-02-Category.cvw" and the source
        // "Tutorial/t01-02-Category.cvw".
        const QString name = QStringLiteral("01-") + number + QStringLiteral("-Category.cvw");
        const QString source = tutorial + u't' + name;
        // Skipped when the category or the older database file with that number already exists, or
        // when the tutorial file is missing.
        if (platform::fileExists(data + name) || fileExistsAnyCase(data, number + QStringLiteral(" Site.QD5"))
            || !platform::fileExists(source))
            continue;
        // The flag is cleared before the move, so the file arrives in the data folder writable.
        if (platform::isReadOnly(source))
            platform::setReadOnly(source, false);
        // The file is first renamed inside the tutorial folder; if that fails, this category is
        // skipped and the source stays. If the second move fails, the file stays in Tutorial under
        // its final name and the folder is not removed.
        if (!platform::renameNoReplace(source, tutorial + name))
            continue;
        // Refuses an existing target: a category that appeared meanwhile is kept.
        platform::renameNoReplace(tutorial + name, data + name);
    }
    // Only an empty folder goes.
    QDir().rmdir(tutorial);
}

TInstallationRoots defaultInstallationRoots()
{
    return {QStringLiteral("/opt/"), withTrailingSlash(QDir::homePath())};
}

QStringList previousInstallationFolders(const TInstallationRoots& roots, const QString& dataPath)
{
    static const char* const fixedPlaces[] = {"Programme/", "Programme (x86)/", "Program Files/",
        "Program Files (x86)/", "Archivos de programas/", "Archivos de programas (x86)/"};
    const QString drive = withTrailingSlash(roots.systemDrive);
    QStringList folders;
    // For each product folder: the program folder's entry, then the drive's entry, then each fixed
    // place under the drive unless it equals the program folder's entry.
    for (const char* product : {"Corvellum/", "QD5/"}) {
        const QString own = withTrailingSlash(roots.programFiles) + QLatin1StringView(product);
        folders << own << drive + QLatin1StringView(product);
        for (const char* place : fixedPlaces) {
            const QString folder = drive + QLatin1StringView(place) + QLatin1StringView(product);
            if (folder != own)
                folders << folder;
        }
    }
    // Example: dataPath "/home/u/Data/" is cleaned to "/home/u/Data", whose parent "/home/u" gives
    // "/home/u/" plus the predecessor's folder name.
    const QString parent = QFileInfo(QDir::cleanPath(dataPath)).path();
    const QString predecessorBeside = withTrailingSlash(parent) + QStringLiteral("QD5/");
    // Beside the data folder may also be one of the places above: it is searched (and reported) once.
    if (!folders.contains(predecessorBeside))
        folders << predecessorBeside;
    return folders;
}

bool detectPreviousDatabaseInFolder(const QString& folder, const QString& dataPath)
{
    try {
        // Both sides are upper-cased, so the data folder matches in any letter case and is
        // skipped, together with its own Backup.
        const QString data = dataPath.toUpper();
        if (!platform::folderExists(folder) || folder.toUpper() == data)
            return false;
        // The folder is checked before its Backup subfolder and the function returns at the first
        // find, so each folder yields at most one message.
        if (holdsDatabase(folder)) {
            showPreviousDatabase(folder);
            return true;
        }
        const QString backup = folder + QStringLiteral("Backup/");
        if (platform::folderExists(backup) && backup.toUpper() != data && holdsDatabase(backup)) {
            showPreviousDatabase(backup);
            return true;
        }
    } catch (...) {
    }
    // An exception from the file checks or from the message counts as nothing found in this
    // folder.
    return false;
}

bool detectPreviousInstallations(const QString& dataPath, const TInstallationRoots& roots)
{
    bool found = false;
    // Every folder is checked even after a find, so each database found gets its own message.
    for (const QString& folder : previousInstallationFolders(roots, dataPath)) {
        if (detectPreviousDatabaseInFolder(folder, dataPath))
            found = true;
    }
    return found;
}
