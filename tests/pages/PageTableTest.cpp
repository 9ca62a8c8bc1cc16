/*
 * Checks the naming scheme that ties a page's elements together, and the one-based page table. A
 * name is "page", then the page number, then a kind marker, then a field number for descriptions
 * and text fields. The parsers read the page, kind and number back out of a name. The partner
 * functions turn a text field's name into its description's name and back, and map a title's name
 * to text field 1. TPageTable throws std::out_of_range outside pages 1 to 50 and field slots 1 to
 * 64.
 */
#include "pages/PageTable.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(PageTable, ElementNamesAreBuiltWithoutLeadingZeros)
{
    EXPECT_EQ(titleLineName(9), "page9Title");
    EXPECT_EQ(descriptionLineName(1, 64), "page1de64");
    EXPECT_EQ(textFieldName(12, 3), "page12rich3");
    EXPECT_EQ(backgroundImageName(50), "page50BackgroundImage");
    // Numbers out of range are written as they are, signs and all.
    EXPECT_EQ(titleLineName(-1), "page-1Title");
    EXPECT_EQ(descriptionLineName(50, 0), "page50de0");
    // No range check is made, so the extreme int values are written out in full with their signs.
    EXPECT_EQ(textFieldName(INT32_MAX, INT32_MIN), "page2147483647rich-2147483648");
}

TEST(PageTable, ElementNamesAreParsed)
{
    // Each case gives a name, whether the control is rich text, and the page, type and number
    // expected back; -1 marks a part that cannot be read.
    const struct {
        const char16_t* name;
        bool rich;
        int32_t page;
        uint8_t type;
        int32_t number;
    } cases[] = {
        {u"page12rich3", true, 12, ELEMENT_TEXTFIELD, 3}, {u"page1de64", false, 1, ELEMENT_DESCRIPTION, 64},
        {u"page9Title", false, 9, ELEMENT_TITLE, 1}, {u"page50rich64", true, 50, ELEMENT_TEXTFIELD, 64},
        {u"page10de1", false, 10, ELEMENT_DESCRIPTION, 1},
        {u"page3rich100", true, 3, ELEMENT_TEXTFIELD, 100}, // three digits at most
        {u"page3rich1234", true, 3, ELEMENT_TEXTFIELD, 234},
        {u"pageXrich2", true, -1, ELEMENT_TEXTFIELD, 2}, // no page digit
        {u"page", false, -1, ELEMENT_DESCRIPTION, -1},   // too short: no crash
        {u"", false, -1, ELEMENT_DESCRIPTION, -1},
        {u"page1dex", false, 1, ELEMENT_DESCRIPTION, -1}, // no number at the end
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString());
        // Parsing never reads past the end of the name, so "page" and the empty name give -1
        // instead of crashing.
        EXPECT_EQ(getPageNumberOfCorvellumElement(name), c.page);
        // The type depends on the rich flag as well as the name: a rich control is always a text
        // field, and any other name that is not a title is treated as a description.
        const uint8_t type = getTypeOfCorvellumElement(name, c.rich);
        EXPECT_EQ(type, c.type);
        // Takes the type found above. A title always yields number 1, and only the last three
        // digits are read, so "page3rich1234" gives 234.
        EXPECT_EQ(getNumberOfCorvellumElement(name, type), c.number);
    }
    // The type of a rich-text control does not depend on its name.
    EXPECT_EQ(getTypeOfCorvellumElement(u"page9Title", true), ELEMENT_TEXTFIELD);
    // The title marker is matched with its case, so lowercase "title" falls back to a description.
    EXPECT_EQ(getTypeOfCorvellumElement(u"page9title", false), ELEMENT_DESCRIPTION);
}

TEST(PageTable, PartnerNames)
{
    EXPECT_EQ(descriptionNameOfTextFieldName(u"page12rich3"), "page12de3");
    // A name that is not a text field's name comes back unchanged.
    EXPECT_EQ(descriptionNameOfTextFieldName(u"page1de4"), "page1de4");
    EXPECT_EQ(textFieldNameOfDescriptionOrTitleName(u"page1de64"), "page1rich64");
    // A title is paired with text field 1.
    EXPECT_EQ(textFieldNameOfDescriptionOrTitleName(u"page9Title"), "page9rich1");
    EXPECT_EQ(textFieldNameOfDescriptionOrTitleName(u"page12rich3"), "page12rich3");
}

TEST(PageTable, PagesAndFieldsAreCountedFromOne)
{
    TPageTable table;
    table[1].designCode = 2;
    table[50].designCode = 25;
    // Storage is zero-based, so page 1 is the front element and page 50 the back.
    EXPECT_EQ(table.pages.front().designCode, 2);
    EXPECT_EQ(table.pages.back().designCode, 25);
    EXPECT_THROW(table[0], std::out_of_range);
    EXPECT_THROW(table[51], std::out_of_range);

    table[1].slot(64).fieldUsed = 1;
    // The raw slot array is indexed by the field number itself, so slot(64) and fieldSlots[64] are
    // the same entry.
    EXPECT_EQ(table[1].fieldSlots[64].fieldUsed, 1);
    EXPECT_THROW(table[1].slot(0), std::out_of_range);
    EXPECT_THROW(table[1].slot(65), std::out_of_range);

    // The identity map sends tab t to zero-based notebook page t; callers add one to get the
    // one-based page number.
    const TTabToPage identity = identityTabToPage();
    for (int32_t tab = 0; tab < MAX_PAGES; ++tab)
        EXPECT_EQ(identity[size_t(tab)], tab);
}

} // namespace
