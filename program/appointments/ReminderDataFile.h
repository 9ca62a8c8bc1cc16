#pragma once
// The format of ReminderData.xml: tag lines, and every value alone on its line.
#include "appointments/ReminderEntry.h"
#include "shared/LoadSaveState.h"

#include <QDate>
#include <QStringList>
#include <vector>

// The maker's web address of the second example appointment.
QString reminderMakerWebAddress();

// All lines of the file, from the declaration to the root end line.
QStringList buildReminderDataLines(const std::vector<TReminderEntry>& list);

// Decodes the lines that loadXmlLines returned for the element "ReminderDataRows" (line 0 is the count)
// and appends every appointment it could decode to list; the count in the file never sizes anything.
TInternalLoadSaveState parseReminderDataRows(const QStringList& lines, std::vector<TReminderEntry>& list);

// The two appointments of a missing file.
std::vector<TReminderEntry> exampleReminderData(const QDate& today);
