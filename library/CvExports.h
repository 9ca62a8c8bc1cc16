#pragma once
// The ten functions of System/libcv.so, as the program binds them by name.
// Texts: null-terminated UTF-16 owned by the caller; Boolean: one byte 0/1; window handle: 64 bits.
#include <cstdint>
#include "shared/ReminderDataRecord.h"

#if defined(CV_BUILDING_LIBRARY)
#define CV_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define CV_EXPORT extern "C"
#endif

using TCvBool = uint8_t;
using TCvHandle = uint64_t;

enum : uint8_t {
    CONFIGPAGE_INFO = 0,
    CONFIGPAGE_SKINS = 1,
    CONFIGPAGE_BACKUP = 2,
    CONFIGPAGE_FONTS = 3,
    CONFIGPAGE_CONTROLS = 4,
    CONFIGPAGE_LAYOUT = 5,
    CONFIGPAGE_PLUGINS = 6,
    CONFIGPAGE_REMINDER = 7
};
enum : uint8_t {
    CONFIG_NOCHANGE = 1,
    CONFIG_RECOVERED = 2,
    CONFIG_RESTART = 3,
    CONFIG_SEVERALCHANGED = 5,
    CONFIG_USERCONFIGURATIONCHANGED = 6,
    CONFIG_USERLAYOUTCHANGED = 7,
    CONFIG_CALENDARCHANGED = 8,
    CONFIG_REMINDERCHANGED = 9,
    CONFIG_USERFONTCHANGED = 10
};

// Returns library-owned text, valid until the next call; empty when the library matches.
CV_EXPORT const char16_t* TestCongruency(const char16_t* Version, const char16_t* Language);
CV_EXPORT void ShowWelcome();
CV_EXPORT void ShowAbout(TCvBool StayOnTop, TCvHandle MainHandle);
CV_EXPORT uint8_t ConfigIt(const char16_t* DatabasePath, uint8_t StartPage, TCvHandle MainHandle);
CV_EXPORT void Backup(const char16_t* DatabasePath, const char16_t* FontName, TCvBool StayOnTop, TCvHandle MainHandle);
// The result record comes first; its texts belong to the caller afterwards (free()).
CV_EXPORT void GetDate(TReminderDataRecord* Result, uint8_t EntryMode, const char16_t* FontName, TCvBool StayOnTop,
    TCvHandle MainHandle, const TReminderDataRecord* ReminderEntry);
CV_EXPORT void PrintIt(int32_t PreviewWidth, int32_t PreviewHeight, const char16_t* DatabasePath,
    const char16_t* FieldFile, uint8_t CategoryNumber, const char16_t* CategoryName, uint8_t PrintMode,
    const char16_t* FontName, TCvBool StayOnTop, const char16_t* FieldTitle, TCvHandle MainHandle);
CV_EXPORT void ShowAlarm(const char16_t* AlarmKind, const char16_t* Subject, const char16_t* DateText,
    const char16_t* TimeText, const char16_t* Location, int32_t RepeatCount, TCvBool Reserved, TCvBool Flash,
    const char16_t* FontName, TCvHandle MainHandle);
CV_EXPORT uint8_t GetDesignCategory(uint8_t CurrentDesign, const char16_t* FontName, TCvBool StayOnTop,
    TCvHandle MainHandle);
CV_EXPORT uint8_t GetDesignPage(uint8_t CurrentDesign, const char16_t* FontName, TCvBool StayOnTop,
    TCvHandle MainHandle);
