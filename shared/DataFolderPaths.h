#pragma once
// Folders that the settings files name. One inside the data folder (the program folder) is written relative
// to it, so that the program folder can be copied or moved with what lies in it.
#include <QString>
#include <QStringList>

// An absolute path, also as a copy on another system wrote it (a drive letter, a network path).
bool isAbsoluteAnywhere(const QString& path);
bool endsWithDelimiter(const QString& path);
// The names a path is made of, split at either delimiter.
QStringList pathNames(const QString& path);
// folder as a settings file of dataFolder writes it: relative when it lies inside ("." for dataFolder
// itself), else as it is; a trailing delimiter stays.
QString folderTextInDataFolder(const QString& folder, const QString& dataFolder);
// The folder a relative text names inside dataFolder, a trailing delimiter kept as "/"; an absolute or empty
// text as it is.
QString folderFromDataFolderText(const QString& text, const QString& dataFolder);
