#pragma once
// The background colours of the page elements: the 16 colours of the element menu's
// "&Background Color" sub-menu and the one operation behind them and the colour keys.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QMenu;
class QWidget;
class TElementModel;

struct TBackgroundColorItem {
    const char* handler; // the menu action's object name
    const char* caption;
    uint32_t color; // 00BBGGRR
};

// In menu order; a separator follows item BACKGROUND_COLOR_LIGHT_GROUP - 1 ("Light A&qua").
inline constexpr std::array<TBackgroundColorItem, 16> BACKGROUND_COLORS{{
    {"mnuNormalBackgroundColor", "&None (White)", 0xFFFFFF},
    {"mnuLightRedBackgroundColor", "Light Re&d", 0xE0E0FF},
    {"mnuLightGreenBackgroundColor", "L&ight Green", 0xDFFFDF},
    {"mnuLightBlueBackgroundColor", "Light Bl&ue", 0xFDE3C9},
    {"mnuLightYellowBackgroundColor", "Light Yello&w", 0xD3FFFF},
    {"mnuLightOrangeBackgroundColor", "Light Oran&ge", 0xBCE3FF},
    {"mnuLightPurpleBackgroundColor", "&Light Purple", 0xFDCCE5},
    {"mnuLightAquaBackgroundColor", "Light A&qua", 0xF9FFC8},
    {"mnuSilverBackgroundColor", "Silver", 0xE8E8E8},
    {"mnuRedBackgroundColor", "&Red", 0x7070FE},
    {"mnuGreenBackgroundColor", "&Green", 0x70FE70},
    {"mnuBlueBackgroundColor", "&Blue", 0xFFCC99},
    {"mnuYellowBackgroundColor", "&Yellow", 0x66FFFF},
    {"mnuOrangeBackgroundColor", "&Orange", 0x24A4FD},
    {"mnuPurpleBackgroundColor", "&Purple", 0xFCA0CE},
    {"mnuAquaBackgroundColor", "&Aqua", 0xE7F478},
}};
inline constexpr int BACKGROUND_COLOR_LIGHT_GROUP = 8;

// Colours a title line, description line or text field, under the edit lock (nothing happens when
// it is refused; an empty lock function grants it). A text field loses the highlight of its text,
// which would hide the new colour, and keeps its caret.
void setElementBackgroundColor(QWidget* element, uint32_t color, const std::function<bool()>& lockActualCategory);

// Adds the "&Background Color" sub-menu to the element menu; each item colours the element the
// menu was opened for (elements.popupElement()).
QMenu* addBackgroundColorMenu(QMenu* elementMenu, TElementModel& elements, std::function<bool()> lockActualCategory);
