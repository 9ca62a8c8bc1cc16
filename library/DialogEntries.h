/*
 * Declares the dialog functions that Exports.cpp forwards each export to. They take QString for
 * every text and bool for every flag that the exports receive as numbers, and the numeric
 * main-window handle unchanged.
 */
#pragma once
// The library's dialog functions behind the exports, with the arguments already copied into Qt types.
#include <QString>
#include <cstdint>
#include "shared/ReminderDataRecord.h"

void showWelcomeDialog();
void showAboutDialog(bool stayOnTop, uint64_t mainHandle);
uint8_t configDialog(const QString& databasePath, uint8_t startPage, uint64_t mainHandle);
void backupDialog(const QString& databasePath, const QString& fontName, bool stayOnTop, uint64_t mainHandle);
// getDateDialog returns without showing anything when result or entry is null. Otherwise it writes
// the edited record into result.
void getDateDialog(TReminderDataRecord* result, uint8_t entryMode, const QString& fontName, bool stayOnTop,
    uint64_t mainHandle, const TReminderDataRecord* entry);
void printDialog(int previewWidth, int previewHeight, const QString& databasePath, const QString& fieldFile,
    uint8_t categoryNumber, const QString& categoryName, uint8_t printMode, const QString& fontName, bool stayOnTop,
    const QString& fieldTitle, uint64_t mainHandle);
void showAlarmPopup(const QString& alarmKind, const QString& subject, const QString& dateText, const QString& timeText,
    const QString& location, int repeatCount, bool reserved, bool flash, const QString& fontName, uint64_t mainHandle);
uint8_t designCategoryDialog(uint8_t currentDesign, const QString& fontName, bool stayOnTop, uint64_t mainHandle);
uint8_t designPageDialog(uint8_t currentDesign, const QString& fontName, bool stayOnTop, uint64_t mainHandle);
