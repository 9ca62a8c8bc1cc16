#pragma once
#include <cstdint>

// The result of every load and save of a data file.
enum TInternalLoadSaveState : uint8_t {
    RESULT_LOADSAVEOKAY = 0,
    RESULT_ERRORLOCKED = 1,
    RESULT_ERRORNOTEXISTS = 2,
    RESULT_ERRORINDEX = 3,
    RESULT_ERRORPARSE = 4,
    RESULT_ERROREMPTY = 5
};
