#include "categories/OldDatabaseFiles.h"

#include "platform/FileSystem.h"

#include <QDir>

QString oldConfigFileName()
{
    return QStringLiteral("Config.qd5");
}

QString oldCategoryFileName(int number)
{
    return QStringLiteral("%1 Site.QD5").arg(number, 2, 10, QLatin1Char('0'));
}

bool oldCategoryFilesPresent(const QString& folder)
{
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (int number = 1; number <= OLD_CATEGORY_COUNT; ++number) {
        const QString name = oldCategoryFileName(number);
        for (const QString& entry : entries) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

bool olderDatabasePresent(const QString& folder)
{
    return !findFileAnyCase(folder, oldConfigFileName()).isEmpty() || oldCategoryFilesPresent(folder);
}

QString putAsideConvertedFile(const QString& folder, const QString& name)
{
    const QString prefix = QStringLiteral("-deprecated-");
    QString target = prefix + name;
    // A restored older backup meets the files of the earlier conversion; those are never replaced.
    for (int n = 2; platform::fileExists(folder + target) && n < 1000; ++n)
        target = prefix + QString::number(n) + u'-' + name;
    return platform::renameNoReplace(folder + name, folder + target) ? target : QString();
}
