#pragma once
// The calendar panel's settings (Calendar.xml).
#include "shared/Bounds.h"
#include "shared/LoadSaveState.h"

#include <QString>
#include <cstdint>

enum TCalendarStartOfWeek : uint8_t {
    MONDAY = 0,
    TUESDAY = 1,
    WEDNESDAY = 2,
    THURSDAY = 3,
    FRIDAY = 4,
    SATURDAY = 5,
    SUNDAY = 6
};

struct TCalendarConfig {
    TCalendarStartOfWeek calendarStartOfWeek = MONDAY;
    uint8_t calendarFontSize = 0;                     // size choice 0..26
    TBounds calendarPosition{8135, 7442, 1865, 2558}; // relative units of the notes area
    bool calendarShowCalendarWeek = false;
    bool calendarVisible = true;
    TInternalLoadSaveState calendarInternalLoadSaveState = RESULT_LOADSAVEOKAY;
    friend bool operator==(const TCalendarConfig&, const TCalendarConfig&) = default;
};

void defaultCalendarConfig(TCalendarConfig& config);
TCalendarConfig loadCalendarConfig(const QString& fileName);
// 0 when the file was written, 1 when not.
uint8_t saveCalendarConfig(const TCalendarConfig& config, const QString& fileName, bool noWait);
