/*
 * Bounds-checked access to the page table, plus lookups over two fixed tables: one maps a design
 * code to its name and field count, the other maps a category design to the page design codes of
 * its tabs. The accessors turn 1-based page and field numbers into array indices and throw
 * std::out_of_range for any other number. The free functions never throw: an out-of-range code
 * gets an error name, 0 or an empty span, so callers can pass stored codes unchecked.
 */
#include "shared/PageDesigns.h"

#include <stdexcept>

TFieldSlot& TPageLayout::slot(int32_t field)
{
    if (field < 1 || field > MAX_FIELDS_PER_PAGE)
        throw std::out_of_range("field number out of range");
    // Fields are stored at their own number, so field 1 is fieldSlots[1] and index 0 is skipped;
    // field 64 maps to the last of the 65 entries.
    return fieldSlots[size_t(field)];
}

const TFieldSlot& TPageLayout::slot(int32_t field) const
{
    // Delegates to the non-const overload so both share one range check; the object is only read.
    return const_cast<TPageLayout*>(this)->slot(field);
}

TPageLayout& TPageTable::operator[](int32_t pageNumber)
{
    if (pageNumber < 1 || pageNumber > MAX_PAGES)
        throw std::out_of_range("page number out of range");
    // Pages are stored 0-based: page 1 is pages[0] and page 50 is pages[49].
    return pages[size_t(pageNumber - 1)];
}

const TPageLayout& TPageTable::operator[](int32_t pageNumber) const
{
    return const_cast<TPageTable&>(*this)[pageNumber];
}

namespace {

struct TPageDesignInfo {
    const char16_t* name;
    int32_t fields;
};

// Indexed by design code, so the rows must follow the TPageDesign values exactly; a new design
// needs its row here and a new LAST_PAGE_DESIGN.
constexpr std::array<TPageDesignInfo, LAST_PAGE_DESIGN + 1> pageDesigns{{
    {u"DESIGN_UNDEFINED", 0},
    {u"FREEFORM", MAX_FIELDS_PER_PAGE},
    {u"ONE_FIELD", 1},
    {u"TWO_FIELDS_HORIZONTAL", 2},
    {u"TWO_FIELDS_VERTICAL", 2},
    {u"THREE_FIELDS_VERTICAL", 3},
    {u"THREE_FIELDS_HORIZONTAL", 3},
    {u"THREE_FIELDS_BIG_LEFT", 3},
    {u"THREE_FIELDS_BIG_RIGHT", 3},
    {u"THREE_FIELDS_BIG_TOP", 3},
    {u"THREE_FIELDS_BIG_BOTTOM", 3},
    {u"FOUR_FIELDS_SQUARES", 4},
    {u"FOUR_FIELDS_BIG_RIGHT", 4},
    {u"FOUR_FIELDS_BIG_LEFT", 4},
    {u"FOUR_FIELDS_THREE_TOP", 4},
    {u"FOUR_FIELDS_ONE_BIG_TOP", 4},
    {u"FIVE_FIELDS_THREE_TOP", 5},
    {u"FIVE_FIELDS_TWO_TOP", 5},
    {u"FIVE_FIELDS_SQUARES_BIG_RIGHT", 5},
    {u"FIVE_FIELDS_TWO_BIG_LEFT", 5},
    {u"FIVE_FIELDS_TWO_LEFT_TOP_BIG", 5},
    {u"FIVE_FIELDS_TWO_RIGHT_BOTTOM_BIG", 5},
    {u"FIVE_FIELDS_BIG_LEFT", 5},
    {u"SIX_FIELDS_TWO_COLUMNS", 6},
    {u"SEVEN_FIELDS_WEEK", 7},
    {u"NINE_FIELDS_THREE_COLUMNS", 9},
}};

// Each entry is a TPageDesign code, and its position in the array is the tab index of that page
// within the category.
constexpr std::array<uint8_t, 6> category1{2, 2, 2, 2, 2, 2};
constexpr std::array<uint8_t, 6> category2{16, 2, 18, 20, 21, 9};
constexpr std::array<uint8_t, 6> category3{11, 2, 3, 5, 22, 6};
constexpr std::array<uint8_t, 1> category4{2};
constexpr std::array<uint8_t, 1> category5{11};
constexpr std::array<uint8_t, 2> category6{11, 2};
constexpr std::array<uint8_t, 1> category7{4};
constexpr std::array<uint8_t, 1> category8{23};
constexpr std::array<uint8_t, 2> category9{19, 24};
constexpr std::array<uint8_t, 2> category10{8, 11};
constexpr std::array<uint8_t, 3> category11{11, 2, 2};

// Indexed by category design code; index 0 stays an empty span, so getCategoryDesignPages(0)
// yields no pages.
constexpr std::array<std::span<const uint8_t>, LAST_CATEGORY_DESIGN + 1> categoryDesigns{{
    {},
    category1,
    category2,
    category3,
    category4,
    category5,
    category6,
    category7,
    category8,
    category9,
    category10,
    category11,
}};

} // namespace

bool isFixedPageDesign(uint8_t code)
{
    return code >= ONE_FIELD && code <= LAST_PAGE_DESIGN;
}

QString getPageDesignString(uint8_t code)
{
    if (code == DESIGN_UNDEFINED)
        return QStringLiteral("Error! DESIGN_UNDEFINED");
    if (code > LAST_PAGE_DESIGN)
        return QStringLiteral("Error Design!");
    return QString::fromUtf16(pageDesigns[code].name);
}

uint8_t getPageDesignBYString(QStringView text)
{
    // The search starts at FREEFORM, so even the text of row 0 returns DESIGN_UNDEFINED through
    // the fallback below; the uint8_t counter stops at 26 without wrapping.
    for (uint8_t code = FREEFORM; code <= LAST_PAGE_DESIGN; ++code) {
        if (text == QStringView(pageDesigns[code].name))
            return code;
    }
    return DESIGN_UNDEFINED;
}

int32_t getFieldNumberByPageDesign(uint8_t code)
{
    // Code 0 reads its own row and gives 0, the same result as codes above 25.
    return code <= LAST_PAGE_DESIGN ? pageDesigns[code].fields : 0;
}

std::span<const uint8_t> getCategoryDesignPages(uint8_t categoryDesign)
{
    if (categoryDesign > LAST_CATEGORY_DESIGN)
        return {};
    return categoryDesigns[categoryDesign];
}

bool categoryDesignSelectsFirstTab(uint8_t categoryDesign)
{
    // Code 0 and codes above 11 give false, as designs 1..3 do.
    return categoryDesign >= 4 && categoryDesign <= LAST_CATEGORY_DESIGN;
}
