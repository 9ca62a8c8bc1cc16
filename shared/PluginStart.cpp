/*
 * Sorts a plugin target into a mail address, a web address, a shortcut or a program, and starts
 * each kind its own way through the platform launcher.
 */
#include "shared/PluginStart.h"

#include "shared/GeneralHelperLibrary.h"
#include "platform/ShellLauncher.h"

#include <QFileInfo>

namespace {

bool hasWebMarker(const QString& path)
{
    const QString upper = path.toUpper();
    return upper.contains(QLatin1String("WWW")) || upper.contains(QLatin1String("FTP"))
        || upper.contains(QLatin1String("NEWS:")) || upper.contains(QLatin1String("HTTP"));
}

bool isShortcut(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    // Case-sensitive, so a ".LNK" file is started as a program with the option.
    return suffix == QLatin1String("lnk") || suffix == QLatin1String("desktop");
}

} // namespace

bool isMailOrWebTarget(const QString& path)
{
    return path.contains(u'@') || hasWebMarker(path);
}

void startPluginTarget(const QString& target, const QString& option)
{
    const QString path = target.trimmed();
    // Tested first, so a text holding both @ and a web marker opens as mail.
    if (path.contains(u'@'))
        platform::shellOpen(QStringLiteral("Mailto:") + path);
    else if (hasWebMarker(path))
        openWithShell(path);
    else if (isShortcut(path))
        platform::shellOpen(path);
    else
        platform::shellOpen(path, option == QLatin1String("0") ? QString() : option);
}
