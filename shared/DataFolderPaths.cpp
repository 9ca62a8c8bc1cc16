/*
 * Maps folder paths between their absolute form and the text that settings files hold, which is
 * relative to a data folder when the folder lies inside it. Either '/' or '\' counts as a
 * delimiter.
 */
#include "shared/DataFolderPaths.h"

#include "shared/SettingsLines.h"

#include <QDir>
#include <QRegularExpression>

bool isAbsoluteAnywhere(const QString& path)
{
    // Matches a drive letter followed by either delimiter, or a leading pair of backslashes. On a
    // non-Windows system QDir does not count these as absolute.
    static const QRegularExpression windowsPath(QStringLiteral("^([A-Za-z]:[\\\\/]|\\\\\\\\)"));
    return QDir::isAbsolutePath(path) || windowsPath.match(path).hasMatch();
}

bool endsWithDelimiter(const QString& path)
{
    return path.endsWith(u'/') || path.endsWith(u'\\');
}

QStringList pathNames(const QString& path)
{
    static const QRegularExpression delimiter(QStringLiteral("[\\\\/]"));
    // Empty parts are dropped, so leading, trailing or doubled delimiters add no names.
    return path.split(delimiter, Qt::SkipEmptyParts);
}

QString folderTextInDataFolder(const QString& folder, const QString& dataFolder)
{
    if (dataFolder.isEmpty())
        return folder;
    const QString data = withTrailingDelimiter(dataFolder);
    if (folder == data || folder + u'/' == data)
        return QStringLiteral(".") + (endsWithDelimiter(folder) ? QStringLiteral("/") : QString());
    return folder.startsWith(data) ? folder.mid(data.size()) : folder;
}

QString folderFromDataFolderText(const QString& text, const QString& dataFolder)
{
    if (text.isEmpty() || dataFolder.isEmpty() || isAbsoluteAnywhere(text))
        return text;
    const QString delimiter = endsWithDelimiter(text) ? QStringLiteral("/") : QString();
    // cleanPath drops a trailing delimiter, so one is appended again when the text had it.
    return QDir::cleanPath(withTrailingDelimiter(dataFolder) + text) + delimiter;
}
