#pragma once
// The shared save-error flag as a plain value, for pieces tested without the main window.
#include "categories/SaveErrorFlag.h"

struct TSaveErrorFlagValue : TSaveErrorFlag {
    bool on = false;
    bool saveErrorReported() const override { return on; }
    void setSaveErrorReported(bool value) override { on = value; }
};
