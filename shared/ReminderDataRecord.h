#pragma once
// One appointment, laid out as a plain C record so that it crosses the library boundary unchanged.
// Texts are null-terminated UTF-16 on the C heap (malloc/free): both deliverables share the process's
// one C heap, so whoever receives a record may keep and free its texts as its own.
#include <cstdint>

extern "C" {

enum TReminderAlarmType : uint8_t { OFF = 0, POPUP = 1, ZOLTA = 2, MYOWN = 3 };
enum TReminderAlarmRepeat : uint8_t { ATDATE = 0, BEFORE = 1, BOTH = 2 };
enum TReminderRepetitionTerm : uint8_t { NONE = 0, DAILY = 1, WEEKLY = 2, MONTHLY = 3, YEARLY = 4 };
enum TReminderState : uint8_t { NOTALARMED = 0, WARNED = 1, ALARMED = 2 };

struct TReminderDataRecord {
    int32_t reminderYear;
    uint8_t reminderMonth;
    uint8_t reminderDay;
    uint8_t reminderHour;
    uint8_t reminderMinute;
    char16_t* reminderSubject;
    char16_t* reminderLocation;
    char16_t* reminderPriority;
    TReminderAlarmType reminderAlarmType;
    uint8_t reminderAlarmBeforeDays;
    uint8_t reminderAlarmBeforeHours;
    uint8_t reminderAlarmBeforeMins;
    TReminderAlarmRepeat reminderAlarmRepeat;
    char16_t* reminderCategory;
    char16_t* reminderPage;
    char16_t* reminderField;
    TReminderRepetitionTerm reminderRepetitionTerm;
    char16_t* reminderRepetitionDetail;
    uint16_t reminderBirthYear;
    char16_t* reminderFree1;
    char16_t* reminderFree2;
    TReminderState reminderHasBeenReminded;
};
}
