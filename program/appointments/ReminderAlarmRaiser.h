#pragma once
// Raising what the watcher asks for: the library's alarm popup, or the timer program of plugin slot 3.
#include "appointments/ReminderWatcher.h"

#include <QString>
#include <cstdint>
#include <functional>

using TShowAlarmPopup = std::function<void(const TAlarmRequest&)>;

// The library's popup (ShowAlarm) with the user's font, on the monitor of the main window.
TShowAlarmPopup libraryAlarmPopup(const QString& fontName, uint64_t mainHandle);

// A request with timer-program arguments starts the program of plugin slot 3 (Plugins.xml in dataPath, read
// afresh) with them as its argument list; when that program cannot be started, and for every other request,
// the popup is shown, so that no alarm is lost. Failures never reach the watcher.
void raiseAlarmRequest(const TAlarmRequest& request, const QString& dataPath, const TShowAlarmPopup& showPopup);
