// Dialogs whose windows are still to come: each answers as a cancelled dialog would.
// A dialog's own unit replaces its entry here.
#include "DialogEntries.h"
#include "CvExports.h"
#include "shared/ReminderRecordTexts.h"

#include <cstdlib>


uint8_t designCategoryDialog(uint8_t currentDesign, const QString&, bool, uint64_t) { return currentDesign; }
uint8_t designPageDialog(uint8_t currentDesign, const QString&, bool, uint64_t) { return currentDesign; }
