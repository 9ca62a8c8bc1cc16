/*
 * Raises one alarm request. It first tries the timer program named in the plugin list and
 * otherwise calls a popup callback; libraryAlarmPopup builds that callback around the library's
 * ShowAlarm.
 */
#include "appointments/ReminderAlarmRaiser.h"

#include "library/CvExports.h"
#include "platform/ShellLauncher.h"
#include "shared/LoadSavePlugins.h"

namespace {
constexpr int kTimerPluginSlot = 3;

bool startTimerProgram(const QStringList& arguments, const QString& dataPath)
{
    const TPluginList plugins = loadPluginList(dataPath + QStringLiteral("Plugins.xml"));
    // Slot 3 is the list's third entry, at index 2. An empty path or "-" means no timer program is
    // set.
    const QString path = plugins.pluginList[kTimerPluginSlot - 1].pluginPath.trimmed();
    if (path.isEmpty() || path == u"-")
        return false;
    return platform::shellLauncher().startProgram(path, arguments, QString());
}
} // namespace

TShowAlarmPopup libraryAlarmPopup(const QString& fontName, uint64_t mainHandle)
{
    return [fontName, mainHandle](const TAlarmRequest& r) {
        // The pointers point into the strings of r and the captured font name, which stay alive
        // for the whole ShowAlarm call.
        auto text = [](const QString& s) { return reinterpret_cast<const char16_t*>(s.utf16()); };
        ShowAlarm(text(r.alarmKind), text(r.subject), text(r.dateText), text(r.timeText), text(r.location),
            r.repeatCount, 0, 1, text(fontName), mainHandle);
    };
}

void raiseAlarmRequest(const TAlarmRequest& request, const QString& dataPath, const TShowAlarmPopup& showPopup)
{
    try {
        if (!request.zoltaArguments.isEmpty() && startTimerProgram(request.zoltaArguments, dataPath))
            return;
        showPopup(request);
    } catch (...) {
        // An alarm that cannot be raised must not stop the watcher.
    }
}
