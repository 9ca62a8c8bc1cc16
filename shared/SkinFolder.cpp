/*
 * Lists the skin names in a skins folder and finds a skin's file inside a skin folder, matching
 * the file name without regard to letter case.
 */
#include "shared/SkinFolder.h"

#include "shared/FileOperations.h"

#include <QDir>

QStringList skinNames(const QString& skinsFolder)
{
    QStringList names;
    const QStringList entries
        = QDir(skinsFolder).entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // A name holding a point, such as a picture file, is skipped.
    for (const QString& entry : entries)
        if (!entry.contains(u'.'))
            names << entry;
    return names;
}

QString skinFilePath(const QString& folder, const QString& name)
{
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    const QString found = findFileAnyCase(base, name);
    // The text from findFileAnyCase is taken as an entry name inside base, and an empty result
    // means no match.
    return found.isEmpty() ? QString() : base + found;
}
