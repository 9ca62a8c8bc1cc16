/*
 * Checks the page-design tables against a hand-written list. Each design code from 1 to 25 must
 * map to its name and back, to its field count and to whether it is fixed. Codes and texts outside
 * the list must fall to error strings, zero counts and code 0. It also checks the page lists of
 * each category design and which of them select the first tab, that only pages 1 to 6 count when
 * looking for a format, how setting a design clears the flags of unused slots, and how the reset
 * for a category design undefines every page and restores the tab map.
 */
#include "pages/DesignTables.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(DesignTables, PageDesignNamesAndFieldCountsBothWays)
{
    // Rows are listed in code order so the loop can also prove the codes run consecutively from 1.
    // FREEFORM counts 64 fields and is the one row not reported as fixed.
    const struct {
        uint8_t code;
        const char16_t* name;
        int32_t fields;
    } designs[] = {
        {FREEFORM, u"FREEFORM", 64},
        {ONE_FIELD, u"ONE_FIELD", 1},
        {TWO_FIELDS_HORIZONTAL, u"TWO_FIELDS_HORIZONTAL", 2},
        {TWO_FIELDS_VERTICAL, u"TWO_FIELDS_VERTICAL", 2},
        {THREE_FIELDS_VERTICAL, u"THREE_FIELDS_VERTICAL", 3},
        {THREE_FIELDS_HORIZONTAL, u"THREE_FIELDS_HORIZONTAL", 3},
        {THREE_FIELDS_BIG_LEFT, u"THREE_FIELDS_BIG_LEFT", 3},
        {THREE_FIELDS_BIG_RIGHT, u"THREE_FIELDS_BIG_RIGHT", 3},
        {THREE_FIELDS_BIG_TOP, u"THREE_FIELDS_BIG_TOP", 3},
        {THREE_FIELDS_BIG_BOTTOM, u"THREE_FIELDS_BIG_BOTTOM", 3},
        {FOUR_FIELDS_SQUARES, u"FOUR_FIELDS_SQUARES", 4},
        {FOUR_FIELDS_BIG_RIGHT, u"FOUR_FIELDS_BIG_RIGHT", 4},
        {FOUR_FIELDS_BIG_LEFT, u"FOUR_FIELDS_BIG_LEFT", 4},
        {FOUR_FIELDS_THREE_TOP, u"FOUR_FIELDS_THREE_TOP", 4},
        {FOUR_FIELDS_ONE_BIG_TOP, u"FOUR_FIELDS_ONE_BIG_TOP", 4},
        {FIVE_FIELDS_THREE_TOP, u"FIVE_FIELDS_THREE_TOP", 5},
        {FIVE_FIELDS_TWO_TOP, u"FIVE_FIELDS_TWO_TOP", 5},
        {FIVE_FIELDS_SQUARES_BIG_RIGHT, u"FIVE_FIELDS_SQUARES_BIG_RIGHT", 5},
        {FIVE_FIELDS_TWO_BIG_LEFT, u"FIVE_FIELDS_TWO_BIG_LEFT", 5},
        {FIVE_FIELDS_TWO_LEFT_TOP_BIG, u"FIVE_FIELDS_TWO_LEFT_TOP_BIG", 5},
        {FIVE_FIELDS_TWO_RIGHT_BOTTOM_BIG, u"FIVE_FIELDS_TWO_RIGHT_BOTTOM_BIG", 5},
        {FIVE_FIELDS_BIG_LEFT, u"FIVE_FIELDS_BIG_LEFT", 5},
        {SIX_FIELDS_TWO_COLUMNS, u"SIX_FIELDS_TWO_COLUMNS", 6},
        {SEVEN_FIELDS_WEEK, u"SEVEN_FIELDS_WEEK", 7},
        {NINE_FIELDS_THREE_COLUMNS, u"NINE_FIELDS_THREE_COLUMNS", 9},
    };
    // Starts at 1 because code 0 is not in the table; the post-increment in the first check
    // advances it once per row.
    uint8_t expectedCode = 1;
    for (const auto& d : designs) {
        const QString name = QString::fromUtf16(d.name);
        EXPECT_EQ(d.code, expectedCode++) << "codes run 1 to 25";
        EXPECT_EQ(getPageDesignString(d.code), name);
        // The reverse lookup must round-trip the exact upper-case name.
        EXPECT_EQ(getPageDesignBYString(name), d.code) << name.toStdString();
        EXPECT_EQ(getFieldNumberByPageDesign(d.code), d.fields) << name.toStdString();
        EXPECT_EQ(isFixedPageDesign(d.code), d.code != FREEFORM);
    }
}

TEST(DesignTables, CodesAndTextsOutsideTheTable)
{
    // Code 0 has its own error text, distinct from the one shared by 26 and 255.
    EXPECT_EQ(getPageDesignString(0), "Error! DESIGN_UNDEFINED");
    EXPECT_EQ(getPageDesignString(26), "Error Design!");
    EXPECT_EQ(getPageDesignString(255), "Error Design!");
    EXPECT_EQ(getFieldNumberByPageDesign(0), 0);
    EXPECT_EQ(getFieldNumberByPageDesign(26), 0);
    EXPECT_FALSE(isFixedPageDesign(0));
    EXPECT_FALSE(isFixedPageDesign(26));
    // The name lookup is exact: wrong case, a trailing or leading space, a prefix, the undefined
    // name and an error text all give 0.
    for (const char16_t* text :
        {u"DESIGN_UNDEFINED", u"one_field", u"ONE_FIELD ", u" ONE_FIELD", u"ONE", u"Error Design!", u""})
        EXPECT_EQ(getPageDesignBYString(text), 0) << QString::fromUtf16(text).toStdString();
}

TEST(DesignTables, CategoryDesignsWithTheirPages)
{
    // Indexed by category design code: each inner list holds the design codes of that category
    // design's pages in order, so code 2 puts design 16 first and 9 last. Code 0 has no pages.
    const std::vector<std::vector<uint8_t>> expected = {
        {},
        {2, 2, 2, 2, 2, 2},
        {16, 2, 18, 20, 21, 9},
        {11, 2, 3, 5, 22, 6},
        {2},
        {11},
        {11, 2},
        {4},
        {23},
        {19, 24},
        {8, 11},
        {11, 2, 2},
    };
    // The loop indexes expected by code, so it relies on LAST_CATEGORY_DESIGN being 11, the last
    // of the 12 rows.
    for (uint8_t code = 0; code <= LAST_CATEGORY_DESIGN; ++code) {
        const auto pages = getCategoryDesignPages(code);
        EXPECT_EQ(std::vector<uint8_t>(pages.begin(), pages.end()), expected[code]) << int(code);
        EXPECT_EQ(categoryDesignSelectsFirstTab(code), code >= 4) << int(code);
    }
    EXPECT_TRUE(getCategoryDesignPages(12).empty());
    EXPECT_FALSE(categoryDesignSelectsFirstTab(12));
}

TEST(DesignTables, OnlyPagesOneToSixCountForTheFormatCheck)
{
    // Pages 7 and 50 carry the design but the check ignores them; it succeeds only once page 6 has
    // it.
    TPageTable table;
    table[7].designCode = SEVEN_FIELDS_WEEK;
    table[50].designCode = SEVEN_FIELDS_WEEK;
    EXPECT_FALSE(checkIfOnePageIsThisFormat(table, SEVEN_FIELDS_WEEK));
    table[6].designCode = SEVEN_FIELDS_WEEK;
    EXPECT_TRUE(checkIfOnePageIsThisFormat(table, SEVEN_FIELDS_WEEK));
    EXPECT_EQ(getPageDesign(table, 6), SEVEN_FIELDS_WEEK);
    EXPECT_TRUE(checkIfOnePageIsThisFormat(table, DESIGN_UNDEFINED)); // pages 1 to 5 never designed
}

TEST(DesignTables, APageDesignChangeInTheTable)
{
    TPageLayout page;
    // Each slot gets both flags set and a left edge of 100 times its number, so later checks can
    // tell which values a design change touched.
    for (int32_t field = 1; field <= 9; ++field)
        page.slot(field) = {1, 1, 100 * field, 200, 300, 400};

    // FREEFORM only records the code, so slot 9 stays in use.
    setPageDesignInTable(page, FREEFORM);
    EXPECT_EQ(page.designCode, FREEFORM);
    EXPECT_EQ(page.slot(9).fieldUsed, 1) << "FREEFORM keeps its slots";

    // With two fields, slot 2 is left exactly as it was, and slots 3 to 9 lose both flags while
    // their geometry stays.
    setPageDesignInTable(page, TWO_FIELDS_VERTICAL);
    EXPECT_EQ(page.designCode, TWO_FIELDS_VERTICAL);
    EXPECT_EQ(page.slot(2), (TFieldSlot{1, 1, 200, 200, 300, 400}));
    for (int32_t field = 3; field <= 9; ++field) {
        EXPECT_EQ(page.slot(field).fieldUsed, 0) << field;
        EXPECT_EQ(page.slot(field).descriptionVisible, 0) << field;
        EXPECT_EQ(page.slot(field).fieldLeft, 100 * field) << "only the flags change";
    }

    // Code 30 lies outside the table but is still stored, and the slots are left untouched.
    setPageDesignInTable(page, 30);
    EXPECT_EQ(page.designCode, 30);
    EXPECT_EQ(page.slot(2).fieldUsed, 1);
}

TEST(DesignTables, ACategoryDesignStartsFromUndefinedPagesInTabOrder)
{
    TPageTable table;
    TTabToPage tabs = identityTabToPage();
    // Swapping tabs 0 and 4 makes the map non-identity so that the reset is seen restoring it. The
    // used flag on page 3 shows whether the reset leaves slots alone.
    std::swap(tabs[0], tabs[4]);
    for (int32_t page = 1; page <= MAX_PAGES; ++page)
        table[page].designCode = FOUR_FIELDS_SQUARES;
    table[3].slot(2).fieldUsed = 1;

    resetPagesForCategoryDesign(table, tabs);
    for (int32_t page = 1; page <= MAX_PAGES; ++page)
        EXPECT_EQ(table[page].designCode, DESIGN_UNDEFINED) << page;
    EXPECT_EQ(tabs, identityTabToPage());
    EXPECT_EQ(table[3].slot(2).fieldUsed, 1) << "field layouts are left to the designs";
}

} // namespace
