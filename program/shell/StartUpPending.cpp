/*
 * Empty bodies that stand in for loading and saving the main window's reminders.
 */
#include "StartUpPending.h"

void startUpLoadReminder() {}
void startUpSaveReminder() {}
