#pragma once
// Reads a category file of the older database ("NN Site.QD5") into the plain description of a category.
//
// The old file holds six pages with 5, 1, 5, 5, 5 and 3 text fields: lines 0 to 27 the title and
// description lines, 28 to 33 the tab captions, 37 the category design, 38 to 43 the tab order (when
// line 38 is not the end mark), then "@@@END OF DESC@@@" and 24 RTF sections, each ended by a mark line
// ("____1" to "____23", the last by "@@@END OF FILE@@@").
//
// Every text that the old file holds lands in a field or line that the new file stores: a page whose
// design would hide a field or description line with content gets a design that shows it.
#include "categories/CategoryContent.h"

#include <QByteArray>
#include <QStringList>
#include <array>

inline constexpr int OLD_PAGE_COUNT = 6;
inline constexpr int OLD_SECTION_COUNT = 24;
inline constexpr std::array<int, OLD_PAGE_COUNT> OLD_FIELDS_PER_PAGE{5, 1, 5, 5, 5, 3};

// What the old file holds, page by page in notebook order (pages 1 to 6), before any design is applied.
struct TOldCategory {
    struct Page {
        QString title;
        std::array<QString, 5> descriptions; // fields 1..5; only the old layout's fields are used
        std::array<QByteArray, 5> sections;  // each field's RTF, its original bytes, lines ended by CR LF
    };
    std::array<Page, OLD_PAGE_COUNT> pages;
    std::array<QString, OLD_PAGE_COUNT> tabCaptions;             // by tab position
    std::array<int, OLD_PAGE_COUNT> tabToPage{0, 1, 2, 3, 4, 5}; // notebook page (0..5) shown at each tab
    uint8_t categoryDesign = 2;
};

// LoadCategoryOld, without widgets: parseOldCategory and convertOldCategory together.
// Parses the lines of an old file (read as Windows-1252). False with a reason for the user when the
// file is too short or its "@@@END OF DESC@@@" line is missing. A lost section mark loses no text: the
// sections it joins are parted where each of their documents begins, or else all go to the first of them.
bool parseOldCategory(const QStringList& lines, TOldCategory& old, QString& fault);

// The category that the converted file holds: the pages in tab order with their designs, texts and the
// fields' RTF as this program's rich-text engine writes it. name is the category's name. complete, when
// given, turns false when a section was too large for the rich-text engine to read whole.
TCategoryContent convertOldCategory(const TOldCategory& old, const QString& name, bool* complete = nullptr);

// The plain text of RTF (or of plain text), as a text field would show it.
QString plainTextOfRtf(const QByteArray& rtf);
