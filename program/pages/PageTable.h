#pragma once
// The page table, the tab map and the component names of the page elements.
#include "shared/PageLayoutRecord.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

// Entry t: the 0-based notebook page index shown at tab position t (0..49).
using TTabToPage = std::array<int32_t, MAX_PAGES>;

TTabToPage identityTabToPage();

// Element type codes.
enum TElementType : uint8_t { ELEMENT_TITLE = 0, ELEMENT_DESCRIPTION = 1, ELEMENT_TEXTFIELD = 2 };

// Component names: decimal numbers without leading zeros.
QString titleLineName(int32_t page);                      // "page9Title"
QString descriptionLineName(int32_t page, int32_t field); // "page1de64"
QString textFieldName(int32_t page, int32_t field);       // "page12rich3"
QString backgroundImageName(int32_t page);                // "page3BackgroundImage"

// Page number from the 5th and 6th characters of a component name: two digits give both,
// one digit (the 5th) gives that digit, otherwise -1.
int32_t getPageNumberOfCorvellumElement(QStringView name);

// Element number: 1 for a title line; otherwise the run of up to three digits at the end
// of the name; -1 when the name does not end in a digit (the caller reports that).
int32_t getNumberOfCorvellumElement(QStringView name, uint8_t typeCode);

// 2 for a rich-text field; otherwise 0 when the name contains "Title", else 1.
uint8_t getTypeOfCorvellumElement(QStringView name, bool isRichTextField);

// Partner names: the first "rich" turned into "de"; the first "de" turned into "rich" and
// then the first "Title" into "rich1" (so a title line pairs with text field 1).
QString descriptionNameOfTextFieldName(QStringView name);
QString textFieldNameOfDescriptionOrTitleName(QStringView name);
