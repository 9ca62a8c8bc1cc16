#pragma once
// An emergency exit that only records its calls, for pieces tested without a main window.
#include "categories/EmergencyExit.h"

#include <QList>
#include <functional>

struct TRecordingEmergencyExit : TEmergencyExit {
    QList<bool> calls;              // the showMessage argument, per call
    std::function<void(bool)> also; // optional extra recording in the test's own log
    void NotfallExitNixSpeichern(bool showMessage) override
    {
        calls << showMessage;
        if (also)
            also(showMessage);
    }
};
