#pragma once
// Ownership helpers for the texts of TReminderDataRecord (C heap, null-terminated UTF-16).
#include <QString>
#include "shared/ReminderDataRecord.h"

char16_t* reminderTextDup(const QString& text);
QString reminderText(const char16_t* text);
// Deep copy: every text of the result is a new allocation.
TReminderDataRecord copyReminderRecord(const TReminderDataRecord& source);
// Frees every text of the record and sets the pointers to null.
void freeReminderTexts(TReminderDataRecord& record);
// Replaces one text of a record: the old text is freed, the new one allocated.
void replaceReminderText(char16_t*& field, const QString& text);
