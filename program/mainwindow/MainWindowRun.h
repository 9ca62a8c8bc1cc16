#pragma once
// The program body hands over to the main window through this header only.
#include <QString>
#include <functional>

namespace platform {
class InstanceLock;
}

// What the program body hands to the main window.
struct TStartOptions {
    QString dataPath;               // the program's folder
    bool minimizeParameter = false; // the first parameter was exactly "-m"
    // Ends the application once control is back in its event loop; empty: QCoreApplication::quit, queued.
    std::function<void()> terminate;
};

// Builds the main window, lets it answer new starts in runtimeDir while its single-instance setting is on,
// and runs the application's event loop; returns its exit code. lockName in runtimeDir is taken into lock
// as soon as it is free, when this copy did not get it at start.
int runMainWindow(const TStartOptions& options, const QString& runtimeDir, const QString& lockName,
    platform::InstanceLock& lock);
