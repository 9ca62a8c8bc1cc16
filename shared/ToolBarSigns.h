#pragma once
// The tool buttons' pictures come in one sheet per size ("ToolBarSigns16.png", ...): a row of square
// tiles, one per name below, in this order. The picture generator draws the sheets; the program cuts
// them. Both read this list, so a new sign is added here and drawn there.
#include <array>

inline constexpr std::array<int, 3> TOOL_BAR_SIGN_SIDES = {16, 24, 32};

inline constexpr std::array TOOL_BAR_SIGN_NAMES = {
    "Blank", // a tile without a sign, for a button that has none
    "tbnOpenMainMenu",
    "tbnSave",
    "tbnReminder",
    "tbnCalendar",
    "tbnFreeformModeStart",
    "tbnBackup",
    "tbnPrintPreview",
    "tbnConfig",
    "tbnSkins",
    "tbnFeldVergroessern",
    "tbnFeldVerkleinern",
    "tbnHelp",
    "tbnAboutCV",
    "tbnFind",
    "tbnUndo",
    "tbnRedo",
    "tbnCut",
    "tbnCopy",
    "tbnPaste",
    "tbnPasteTextOnly",
    "tbnNormalize",
    "tbnCopyFormat",
    "tbnBoldEnglish",
    "tbnBoldGerman",
    "tbnItalicEnglish",
    "tbnItalicGerman",
    "tbnUnderlined",
    "tbnStrikeoutEnglish",
    "tbnStrikeoutGerman",
    "tbnInsertDate",
    "tbnInsertImage",
    "tbnInsertLink",
    "tbnLeftIndent",
    "tbnCenter",
    "tbnBullets",
    "tbnIndent",
    "tbnUnIndent",
    "tbnFontBigger",
    "tbnFontSmaller",
    "tbnSort",
    "tbnSelectAll",
    "StayOnTopOff", // the stay-on-top button, off and on
    "StayOnTopOn",
};
