#pragma once
// Skin folders: "Skins" in the data folder holds one folder per skin, each a set of named pictures.
// The names were written for a file system that ignores letter case.
#include <QString>
#include <QStringList>

// The entries of skinsFolder whose names hold no point (folders, and also plain files without an
// extension), sorted by name; empty when the folder is missing.
QStringList skinNames(const QString& skinsFolder);
// The path of the skin file called name in folder, its name matched without regard to letter case;
// empty when there is none.
QString skinFilePath(const QString& folder, const QString& name);
