// Which category design a category's pages form.
#include "pages/DesignTables.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(CategoryDesign, FirstMatchingRowOfTheTable)
{
    struct Case {
        int pageCount;
        std::vector<uint8_t> designs; // pages 1..
        uint8_t expected;
    };
    const Case cases[] = {
        {6, {2, 2, 2, 2, 2, 2}, 1},
        {6, {9, 21, 20, 18, 2, 16}, 2},
        {6, {6, 22, 5, 3, 2, 11}, 3},
        {1, {2}, 4},
        {1, {11}, 5},
        {1, {4}, 7},
        {1, {23}, 8},
        {2, {2, 11}, 6},
        {2, {24, 19}, 9},
        {2, {11, 8}, 10},
        {3, {11, 2, 2}, 11},
        {3, {2, 11, 2}, 0},
        {5, {2, 2, 2, 2, 2}, 0},
        // A page beyond the count still counts for "one of pages 1 to 6".
        {2, {11, 3, 2}, 6},
    };
    for (const Case& c : cases) {
        TPageTable table;
        for (size_t k = 0; k < c.designs.size(); ++k)
            table[int32_t(k) + 1].designCode = c.designs[k];
        EXPECT_EQ(getCategoryDesign(table, c.pageCount), c.expected) << c.pageCount << " pages";
    }
}

} // namespace
