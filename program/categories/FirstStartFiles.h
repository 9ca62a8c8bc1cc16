#pragma once
// First start: the tutorial categories shipped in the folder "Tutorial" become categories of column 1,
// and databases that an earlier installation left in the usual places are pointed out to the user.
#include <QString>
#include <QStringList>

// Moves "Tutorial/t01-NN-Category.cvw" to "01-NN-Category.cvw" in the data folder for NN = 01, 02,
// 03 and 20, each unless the data folder already holds that category file or the older database's
// file of the same number ("NN Site.QD5", any letter case). Nothing is ever replaced. The folder
// "Tutorial" is removed once it is empty. Failures are silent; the other files are still moved.
void copyTutorialFiles(const QString& dataPath);

// Where the installation folders of this program and its predecessor are looked for.
struct TInstallationRoots {
    QString programFiles; // the system's program folder, with a trailing '/'
    QString systemDrive;  // the user's own top folder, with a trailing '/'
};
// "/opt/" and the home folder.
TInstallationRoots defaultInstallationRoots();

// The folders searched for an earlier database, in order, each with a trailing '/': for this program
// and then its predecessor the entry in the program folder, the one at the top of the system drive and
// the fixed places below it (skipped where they equal the program folder's entry), last the
// predecessor's folder beside the data folder unless it is already in the list.
QStringList previousInstallationFolders(const TInstallationRoots& roots, const QString& dataPath);

// True when folder (or its subfolder "Backup/") is not the data folder and holds "01-01-Category.cvw"
// or "01 Site.QD5"; the user is then told where it is. Any failure counts as nothing found.
bool detectPreviousDatabaseInFolder(const QString& folder, const QString& dataPath);

// Looks into every folder of previousInstallationFolders; true when at least one database was found
// (each found one shows its message).
bool detectPreviousInstallations(const QString& dataPath, const TInstallationRoots& roots = defaultInstallationRoots());
