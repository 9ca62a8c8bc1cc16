#pragma once
// One appointment inside the program: the fields of TReminderDataRecord with owned Qt texts. The C record
// is used only at the library boundary (toReminderRecord / fromReminderRecord).
#include "shared/ReminderDataRecord.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <tuple>

struct TReminderEntry {
    int32_t reminderYear = 1900;
    uint8_t reminderMonth = 1;
    uint8_t reminderDay = 1;
    uint8_t reminderHour = 12;
    uint8_t reminderMinute = 0;
    QString reminderSubject = QStringLiteral("...");
    QString reminderLocation;
    QString reminderPriority = QStringLiteral("Normal");
    TReminderAlarmType reminderAlarmType = OFF;
    uint8_t reminderAlarmBeforeDays = 0;
    uint8_t reminderAlarmBeforeHours = 0;
    uint8_t reminderAlarmBeforeMins = 0;
    TReminderAlarmRepeat reminderAlarmRepeat = ATDATE;
    QString reminderCategory = QStringLiteral("Category");
    QString reminderPage = QStringLiteral("Page");
    QString reminderField = QStringLiteral("Field");
    TReminderRepetitionTerm reminderRepetitionTerm = NONE;
    QString reminderRepetitionDetail;
    uint16_t reminderBirthYear = 0;
    QString reminderFree1 = QStringLiteral("Free1");
    QString reminderFree2 = QStringLiteral("Free2");
    TReminderState reminderHasBeenReminded = NOTALARMED;

    // Identity within this run (never stored): dialogs and the watcher find "their" appointment by it even
    // after the list was re-sorted. 0 until the list takes the entry.
    uint64_t entryId = 0;

    // Every field but the identity.
    bool sameData(const TReminderEntry& other) const;
};

// The order of the list: year, month, day, hour, minute, compared as numbers.
inline auto reminderSortKey(const TReminderEntry& e)
{
    return std::make_tuple(e.reminderYear, e.reminderMonth, e.reminderDay, e.reminderHour, e.reminderMinute);
}

// Repairs the entry's date in place (see repairReminderDate); true when it changed.
bool repairEntryDate(TReminderEntry& entry);
// The (repaired) date of the entry.
QDate entryDate(TReminderEntry& entry);
// Minutes since the start of the Julian day count: local wall-clock minutes, free of time-zone shifts.
int64_t minuteStamp(const QDate& date, int hour, int minute);
int64_t entryMoment(TReminderEntry& entry); // repairs the date first

// Boundary conversions. toReminderRecord allocates every text (free them with freeReminderTexts).
TReminderDataRecord toReminderRecord(const TReminderEntry& entry);
TReminderEntry fromReminderRecord(const TReminderDataRecord& record);
