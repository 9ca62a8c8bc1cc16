#pragma once
// Page designs and category designs as both deliverables know them: the design codes with their names and
// field counts, the pages of each category design, and the page-table records a layout is computed from.
#include "shared/PageLayoutRecord.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <span>

enum TPageDesign : uint8_t {
    DESIGN_UNDEFINED = 0,
    FREEFORM = 1,
    ONE_FIELD = 2,
    TWO_FIELDS_HORIZONTAL = 3,
    TWO_FIELDS_VERTICAL = 4,
    THREE_FIELDS_VERTICAL = 5,
    THREE_FIELDS_HORIZONTAL = 6,
    THREE_FIELDS_BIG_LEFT = 7,
    THREE_FIELDS_BIG_RIGHT = 8,
    THREE_FIELDS_BIG_TOP = 9,
    THREE_FIELDS_BIG_BOTTOM = 10,
    FOUR_FIELDS_SQUARES = 11,
    FOUR_FIELDS_BIG_RIGHT = 12,
    FOUR_FIELDS_BIG_LEFT = 13,
    FOUR_FIELDS_THREE_TOP = 14,
    FOUR_FIELDS_ONE_BIG_TOP = 15,
    FIVE_FIELDS_THREE_TOP = 16,
    FIVE_FIELDS_TWO_TOP = 17,
    FIVE_FIELDS_SQUARES_BIG_RIGHT = 18,
    FIVE_FIELDS_TWO_BIG_LEFT = 19,
    FIVE_FIELDS_TWO_LEFT_TOP_BIG = 20,
    FIVE_FIELDS_TWO_RIGHT_BOTTOM_BIG = 21,
    FIVE_FIELDS_BIG_LEFT = 22,
    SIX_FIELDS_TWO_COLUMNS = 23,
    SEVEN_FIELDS_WEEK = 24,
    NINE_FIELDS_THREE_COLUMNS = 25,
};

constexpr uint8_t LAST_PAGE_DESIGN = NINE_FIELDS_THREE_COLUMNS;
constexpr uint8_t LAST_CATEGORY_DESIGN = 11;

// Codes 2..25: the designs whose rectangles follow from the layout metrics.
bool isFixedPageDesign(uint8_t code);

// The name for 1..25, "Error! DESIGN_UNDEFINED" for 0, "Error Design!" above 25.
QString getPageDesignString(uint8_t code);
// Exact, case-sensitive match of one of the names of codes 1..25; 0 for any other text.
uint8_t getPageDesignBYString(QStringView text);
// Fields the design shows (FREEFORM: 64, the most a page holds); 0 outside 1..25.
int32_t getFieldNumberByPageDesign(uint8_t code);

// Page designs of a category design 1..11 in tab order; empty for any other code.
std::span<const uint8_t> getCategoryDesignPages(uint8_t categoryDesign);
// Designs 1..3 set the page count first and keep the selected tab; designs 4..11 apply their
// pages first, select tab 0 and set the page count last.
bool categoryDesignSelectsFirstTab(uint8_t categoryDesign);
