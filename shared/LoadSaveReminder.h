#pragma once
// The appointment record's unit: the settings of the appointment panel and the next-appointment bar
// (ReminderConfig.xml); the rules on an appointment's date and time are in shared/ReminderDates.h.
#include "shared/Bounds.h"
#include "shared/LoadSaveState.h"
#include "shared/ReminderDataRecord.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

enum TReminderPreviewFieldShow : uint8_t { ALWAYSVISIBLE = 0, INTELLIGENTVISIBLE = 1, NEVERVISIBLE = 2 };
enum TReminderPreviewFieldShowEntry : uint8_t {
    TOPENTRY = 0,
    TOPENTRYMEDIUM = 1,
    TOPENTRYHIGH = 2,
    NEXTDUEENTRY = 3,
    NEXTDUEENTRYMEDIUM = 4,
    NEXTDUEENTRYHIGH = 5
};

struct TReminderConfigColumn {
    bool reminderConfigColumnVisible = true;
    int32_t reminderConfigColumnWidth = 0; // pixels; -1 marks a hidden column
    uint8_t reminderConfigColumnSequenceNumber = 0;
    friend bool operator==(const TReminderConfigColumn&, const TReminderConfigColumn&) = default;
};

// Columns 1 Date, 2 Time, 3 Subject, 4 Location, 5 Priority (index 0..4).
struct TReminderConfig {
    std::array<TReminderConfigColumn, 5> reminderConfigColumns{};
    bool reminderConfigColumnGrid = true;
    TBounds reminderConfigMainReminderPosition{};
    TBounds reminderConfigPreviewPosition{};
    uint8_t reminderConfigPreviewFieldShow = ALWAYSVISIBLE;
    uint8_t reminderConfigPreviewFieldShowEntry = TOPENTRYMEDIUM;
    uint8_t reminderConfigPreviewFieldBeforeMinutes = 0;
    uint8_t reminderConfigPreviewFieldBeforeHours = 0;
    uint8_t reminderConfigPreviewFieldBeforeDays = 2;
    uint8_t reminderConfigPreviewFieldFontSize = 0;
    uint8_t reminderConfigFontSizeMainReminder = 0;
    uint8_t reminderConfigFontSizeAlarmDialog = 0;
    bool reminderConfigReminderVisible = false;
    TInternalLoadSaveState reminderConfigInternalLoadSaveState = RESULT_LOADSAVEOKAY;
    friend bool operator==(const TReminderConfig&, const TReminderConfig&) = default;
};

TReminderConfig defaultReminderConfig();
TReminderConfig loadReminderConfigFile(const QString& fileName);
// RESULT_LOADSAVEOKAY or RESULT_ERRORLOCKED.
TInternalLoadSaveState saveReminderConfigFile(TReminderConfig config, const QString& fileName, bool noWait);
// The 62 lines of ReminderConfig.xml.
QStringList buildReminderConfigLines(const TReminderConfig& config);

// Index of the first line equal to text, letter case ignored; -1 when there is none.
int findEqualLineIndex(const QStringList& lines, const QString& text);
