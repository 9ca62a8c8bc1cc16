#pragma once
// The enabled and visible states of the notes area's and the main menu's items that follow the window's
// modes; the state rules of the areas that own those commands read them.
// Enabled states of the notes area's and the main menu's items that follow the modes.
struct TMainMenuStates {
    bool findEnabled = true;
    bool findNextEnabled = false;
    bool turnOnMenuVisible = false;
    bool turnOffMenuVisible = false;
    bool menuSwitchEnabled = true; // mnuTurnOnMenu and mnuTurnOffMenu
    bool dialogsEnabled = true;    // mnuConfiguration, mnuShowPrintPreview, mnuBackup
};
bool notebookDesignItemsEnabled(bool freeformModeOn, bool maximizeModeOn);
TMainMenuStates mainMenuStates(bool freeformModeOn, bool searchBoxHasText, bool toolBarsShown);
