// Dialogs whose windows are still to come: each answers as a cancelled dialog would.
// A dialog's own unit replaces its entry here.
#include "DialogEntries.h"
#include "CvExports.h"
#include "shared/ReminderRecordTexts.h"

#include <cstdlib>


void printDialog(int, int, const QString&, const QString&, uint8_t, const QString&, uint8_t, const QString&, bool,
    const QString&, uint64_t) {}
uint8_t designCategoryDialog(uint8_t currentDesign, const QString&, bool, uint64_t) { return currentDesign; }
uint8_t designPageDialog(uint8_t currentDesign, const QString&, bool, uint64_t) { return currentDesign; }
