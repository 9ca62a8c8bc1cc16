#pragma once
// Start-up services whose own units are still being written elsewhere. The main window calls them only
// through these functions, so each one is replaced here when its unit lands.

// Placeholders for the appointments of the main window: nothing is loaded or saved yet.
void startUpLoadReminder();
void startUpSaveReminder();
