#pragma once
// The older database's files in the data folder: its settings file "Config.qd5" and one file per
// category, "01 Site.QD5" to "60 Site.QD5". They were made where file names ignore letter case, so
// they are found in any case; once converted they are put aside under a "-deprecated-" name.
#include "shared/FileOperations.h" // findFileAnyCase

#include <QString>

inline constexpr int OLD_CATEGORY_COUNT = 60;

QString oldConfigFileName();             // "Config.qd5"
QString oldCategoryFileName(int number); // "01 Site.QD5" for 1

// Some old category file still lies under its original name: a conversion is due (or unfinished).
bool oldCategoryFilesPresent(const QString& folder);
// Config.qd5 or an old category file.
bool olderDatabasePresent(const QString& folder);

// Renames folder + name to prefix + name; when an earlier conversion left that name behind, to prefix +
// "2-" + name and so on. Returns the new name, empty when the rename failed.
QString putAsideOldFile(const QString& folder, const QString& name, const QString& prefix);
// Converted: prefix "-deprecated-"; refused: "-not-converted-".
QString putAsideConvertedFile(const QString& folder, const QString& name);
QString putAsideRefusedFile(const QString& folder, const QString& name);
