/*
 * Turns the window's modes into menu states: freeform editing switches off finding, the menu
 * switch and the dialogs.
 */
#include "mainwindow/MainMenuStateRules.h"

bool notebookDesignItemsEnabled(bool freeformModeOn, bool maximizeModeOn)
{
    return !freeformModeOn && !maximizeModeOn;
}

TMainMenuStates mainMenuStates(bool freeformModeOn, bool searchBoxHasText, bool toolBarsShown)
{
    TMainMenuStates states;
    states.findEnabled = !freeformModeOn;
    // Find next also needs text in the search box.
    states.findNextEnabled = !freeformModeOn && searchBoxHasText;
    states.turnOnMenuVisible = !toolBarsShown;
    // The turn-on and turn-off items are always shown opposite to each other.
    states.turnOffMenuVisible = toolBarsShown;
    states.menuSwitchEnabled = !freeformModeOn;
    states.dialogsEnabled = !freeformModeOn;
    return states;
}
