/*
 * Explains a damaged data file's fault, asks whether to repair it, and on yes renames the damaged
 * file aside so that the caller can write a fresh one; on no it may open the file's folder and
 * ends the program unless the kind is "Plugins". The fault texts come from repairFaultName, and
 * formatPercentS fills the caller's description with the file name and the fault name. Leaving is
 * done through the callback passed in, with its show-message flag false, since the dialogs here
 * have already explained the situation.
 */
#include "shell/RepairQuestion.h"

#include "shell/MessageRoutines.h"
#include "platform/FileSystem.h"
#include "shared/FileOperations.h"

#include <QFileInfo>
#include <stdexcept>

namespace {

// Replaces the "%s" marks in order; texts put in are not searched again.
QString formatPercentS(const QString& pattern, std::initializer_list<QString> values)
{
    QString result;
    auto value = values.begin();
    qsizetype from = 0;
    for (;;) {
        // Once every value is used, no further mark is searched. For example, "a %s b %s c %s"
        // with values X and Y gives "a X b Y c %s": the third mark is copied as text.
        const qsizetype mark = value == values.end() ? -1 : pattern.indexOf(QLatin1StringView("%s"), from);
        if (mark < 0)
            break;
        result += QStringView(pattern).mid(from, mark - from);
        result += *value++;
        // The search resumes in the pattern, past the two mark characters, so a value that itself
        // holds "%s" is never replaced.
        from = mark + 2;
    }
    result += QStringView(pattern).mid(from);
    return result;
}

QString withTrailingSlash(const QString& folder)
{
    // QFileInfo::absolutePath gives a folder without a trailing slash, except for the root "/",
    // which already has one; both end up with exactly one slash before the new name is formed.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// An empty callback does nothing; otherwise the exit runs without its own message.
void leave(const std::function<void(bool)>& NotfallExitNixSpeichern)
{
    if (NotfallExitNixSpeichern)
        NotfallExitNixSpeichern(false);
}

} // namespace

QString repairFaultName(TInternalLoadSaveState state)
{
    switch (state) {
    case RESULT_ERRORINDEX: return QStringLiteral("XML tag not found");
    case RESULT_ERRORPARSE: return QStringLiteral("XML parsing error");
    case RESULT_ERROREMPTY: return QStringLiteral("The file is empty or to short");
    default: return QString();
    }
}

bool repairSettingsFile(const QString& path, const QString& name, const QString& kind, TInternalLoadSaveState state,
    const QString& description, const std::function<void(bool showMessage)>& NotfallExitNixSpeichern)
{
    showLoadErrorDamaged(path);
    showInformation(formatPercentS(description, {name, repairFaultName(state)}));

    const bool repair = askYesNo(QStringLiteral("Do you want to repair the file \"") + name
        + QStringLiteral("\" automatically? The file will be recreated with standard values. The old file will be "
                         "renamed.\r\n\r\nRepair now?"));
    if (!repair) {
        if (askYesNo(QStringLiteral("Do you want to open the folder with the damaged file in the file explorer?")))
            openExplorerAt(path, true);
        // Only the plugins file may be declined while the program goes on; the caller then runs
        // without plugins.
        if (kind != QLatin1StringView("Plugins"))
            leave(NotfallExitNixSpeichern);
        return false;
    }

    const QString folder = withTrailingSlash(QFileInfo(path).absolutePath());
    const QString newName = buildTempFileName(folder, kind);
    // "ERROR" is how buildTempFileName reports that no free name could be formed.
    if (newName == QLatin1StringView("ERROR"))
        throw std::runtime_error("Rename Problem!");
    // Recreating is allowed only once the damaged file is safely out of the way.
    if (!platform::renameNoReplace(path, newName)) {
        showError(QStringLiteral("The damaged file could not be renamed:\r\n%1\r\n\r\nIt stays as it is and nothing "
                                 "has been recreated. Corvellum exits now to prevent data loss.")
                      .arg(path));
        // The damaged file is still in place, so nothing may be recreated over it; the program
        // leaves instead.
        leave(NotfallExitNixSpeichern);
        return false;
    }
    showInformation(formatPercentS(QStringLiteral("The old file has been renamed to:\r\n%s\r\nin this folder:\r\n%s"
                                                  "\r\n\r\nYou can delete the file if the repair was successfully."),
        {QFileInfo(newName).fileName(), folder}));
    // The caller now recreates the file with default values.
    return true;
}
