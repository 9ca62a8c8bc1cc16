/*
 * Finds the older database's files in a folder by name, in any letter case, and renames them
 * aside. Each question lists the folder once (hidden and system files included) and matches the
 * entries case-insensitively against the config name or the category names 1 to 60.
 * putAsideOldFile picks a free prefixed name before renaming.
 */
#include "categories/OldDatabaseFiles.h"

#include "platform/FileSystem.h"

#include <QDir>
#include <algorithm>

QString oldConfigFileName()
{
    return QStringLiteral("Config.qd5");
}

QString oldCategoryFileName(int number)
{
    // Padded to two digits with zeros: 7 gives "07 Site.QD5", 60 gives "60 Site.QD5".
    return QStringLiteral("%1 Site.QD5").arg(number, 2, 10, QLatin1Char('0'));
}

namespace {

QStringList folderFiles(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

bool holdsAnyCase(const QStringList& entries, const QString& name)
{
    return std::any_of(entries.begin(), entries.end(),
        [&name](const QString& entry) { return entry.compare(name, Qt::CaseInsensitive) == 0; });
}

bool oldCategoryFileAmong(const QStringList& entries)
{
    // Stops at the first category name found; without any, every name is compared against every
    // entry.
    for (int number = 1; number <= OLD_CATEGORY_COUNT; ++number)
        if (holdsAnyCase(entries, oldCategoryFileName(number)))
            return true;
    return false;
}

} // namespace

bool oldCategoryFilesPresent(const QString& folder)
{
    return oldCategoryFileAmong(folderFiles(folder));
}

bool olderDatabasePresent(const QString& folder)
{
    // One listing of the folder serves both questions: this runs on every start.
    const QStringList entries = folderFiles(folder);
    return holdsAnyCase(entries, oldConfigFileName()) || oldCategoryFileAmong(entries);
}

QString putAsideConvertedFile(const QString& folder, const QString& name)
{
    return putAsideOldFile(folder, name, QStringLiteral("-deprecated-"));
}

QString putAsideRefusedFile(const QString& folder, const QString& name)
{
    return putAsideOldFile(folder, name, QStringLiteral("-not-converted-"));
}

QString putAsideOldFile(const QString& folder, const QString& name, const QString& prefix)
{
    // Example: when "-deprecated-01 Site.QD5" exists, the target becomes "-deprecated-2-01
    // Site.QD5". The loop checks names only up to n = 998, so the name for n = 999 is taken
    // unchecked.
    QString target = prefix + name;
    // A restored older backup meets the files of the earlier conversion; those are never replaced.
    for (int n = 2; platform::fileExists(folder + target) && n < 1000; ++n)
        target = prefix + QString::number(n) + u'-' + name;
    // The empty string is the failure mark that callers test with isEmpty.
    return platform::renameNoReplace(folder + name, folder + target) ? target : QString();
}
