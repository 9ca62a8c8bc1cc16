/*
 * Checks the pure rules behind the main menu's enabled and visible items: two flags decide the
 * design items, and three decide the states that freeform editing switches off.
 */
#include "mainwindow/MainMenuStateRules.h"

#include <gtest/gtest.h>

TEST(MainMenuStateRules, FreeformEditingAndTheSearchBoxDecide)
{
    EXPECT_TRUE(notebookDesignItemsEnabled(false, false));
    EXPECT_FALSE(notebookDesignItemsEnabled(false, true));
    EXPECT_FALSE(notebookDesignItemsEnabled(true, false));
    const TMainMenuStates normal = mainMenuStates(false, true, true);
    EXPECT_TRUE(normal.findNextEnabled);
    EXPECT_TRUE(normal.turnOffMenuVisible);
    EXPECT_FALSE(normal.turnOnMenuVisible);
    const TMainMenuStates freeform = mainMenuStates(true, true, false);
    EXPECT_FALSE(
        freeform.findEnabled || freeform.findNextEnabled || freeform.dialogsEnabled || freeform.menuSwitchEnabled);
    EXPECT_TRUE(freeform.turnOnMenuVisible);
    // With the second flag false, find-next stays off even though freeform editing is not on.
    EXPECT_FALSE(mainMenuStates(false, false, true).findNextEnabled);
}
