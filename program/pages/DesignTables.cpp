/*
 * Reads and writes the design codes kept per page in the page table and recognises a category
 * design from them. setPageDesignInTable records one page's design and clears the slots a fixed
 * design leaves unused. resetPagesForCategoryDesign undoes every page's code before a category
 * design is built. getCategoryDesign compares the recorded codes with its table of category
 * designs.
 */
#include "pages/DesignTables.h"

#include <initializer_list>
#include <utility>

namespace {
constexpr int32_t PAGES_LOOKED_AT_FOR_FORMAT = 6;
}

uint8_t getPageDesign(const TPageTable& table, int32_t page)
{
    return table[page].designCode;
}

bool checkIfOnePageIsThisFormat(const TPageTable& table, uint8_t code)
{
    // Pages past PAGES_LOOKED_AT_FOR_FORMAT are never searched, so a code found only on page 7 or
    // later counts as absent.
    for (int32_t page = 1; page <= PAGES_LOOKED_AT_FOR_FORMAT; ++page) {
        if (table[page].designCode == code)
            return true;
    }
    return false;
}

void setPageDesignInTable(TPageLayout& page, uint8_t code)
{
    page.designCode = code;
    if (!isFixedPageDesign(code))
        return;
    // Only the slots after the design's field count lose their flags: a fixed design with 3 fields
    // clears slots 4 to MAX_FIELDS_PER_PAGE and leaves slots 1 to 3 untouched.
    for (int32_t field = getFieldNumberByPageDesign(code) + 1; field <= MAX_FIELDS_PER_PAGE; ++field) {
        TFieldSlot& slot = page.slot(field);
        slot.descriptionVisible = 0;
        slot.fieldUsed = 0;
    }
}

void resetPagesForCategoryDesign(TPageTable& table, TTabToPage& tabs)
{
    for (TPageLayout& page : table.pages)
        page.designCode = DESIGN_UNDEFINED;
    tabs = identityTabToPage();
}

uint8_t getCategoryDesign(const TPageTable& table, int32_t pageCount)
{
    // Tests only that each code turns up on some page among 1 to 6, in any order. It does not
    // check that the pages lie within pageCount.
    auto has = [&](std::initializer_list<uint8_t> codes) {
        for (uint8_t code : codes)
            if (!checkIfOnePageIsThisFormat(table, code))
                return false;
        return true;
    };
    auto is = [&](int32_t page, uint8_t code) { return table[page].designCode == code; };
    // Within a case the tests run in order and the first match wins. Any page count other than 1,
    // 2, 3 or 6 gives 0.
    switch (pageCount) {
    case 6:
        if (is(1, 2) && is(2, 2) && is(3, 2) && is(4, 2) && is(5, 2) && is(6, 2))
            return 1;
        if (has({16, 2, 18, 20, 21, 9}))
            return 2;
        if (has({11, 2, 3, 5, 22, 6}))
            return 3;
        return 0;
    case 1:
        // Only page 1 is compared, against the pairs in turn; the second value of the first pair
        // whose code matches is returned.
        for (const auto& [code, design] : {std::pair<uint8_t, uint8_t>{2, 4}, {11, 5}, {4, 7}, {23, 8}})
            if (is(1, code))
                return design;
        return 0;
    case 2:
        if (has({11, 2}))
            return 6;
        if (has({19, 24}))
            return 9;
        if (has({8, 11}))
            return 10;
        return 0;
    case 3: return is(1, 11) && is(2, 2) && is(3, 2) ? 11 : 0;
    default: return 0;
    }
}
