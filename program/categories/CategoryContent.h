#pragma once
// The plain description of a category's pages and fields: what the category file holds, without
// widgets. `SaveCategory` fills it from the controls, `LoadCategory` applies it to them.
#include "pages/PageTable.h"
#include "shared/Bounds.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Colours are 32-bit colour values: 00BBGGRR for plain RGB, special values for system colours.
inline constexpr uint32_t CATEGORY_COLOR_BLACK = 0x00000000;
inline constexpr uint32_t CATEGORY_COLOR_WHITE = 0x00FFFFFF;

// The longest page name, title or description text that the file's value window reads back whole.
inline constexpr int MAX_CATEGORY_VALUE_LENGTH = 252;

// The category design that an empty category file stands for.
inline constexpr uint8_t EMPTY_CATEGORY_DESIGN = 6;

struct TCategoryField {
    bool visible = true; // hidden text fields are not stored
    bool descriptionVisible = true;
    QString descriptionText;
    uint32_t descriptionFontColor = CATEGORY_COLOR_BLACK;
    uint32_t descriptionColor = CATEGORY_COLOR_WHITE;
    uint32_t color = CATEGORY_COLOR_WHITE;
    TBounds position;     // relative units 0..10000 of the notebook; stored on FREEFORM pages only
    bool isEmpty = true;  // no text and no embedded object (`checkIfTextFieldIsEmpty`)
    QStringList rtfLines; // the field's RTF as the rich-text engine streams it out, without line ends

    friend bool operator==(const TCategoryField&, const TCategoryField&) = default;
};

struct TCategoryPage {
    QString tabName;
    bool titleVisible = true;
    QString titleText;
    uint32_t titleFontColor = CATEGORY_COLOR_BLACK;
    uint32_t titleColor = CATEGORY_COLOR_WHITE;
    uint8_t designCode = 0;
    std::vector<TCategoryField> fields; // text fields 1, 2, ... of the page, hidden ones included

    friend bool operator==(const TCategoryPage&, const TCategoryPage&) = default;
};

struct TCategoryContent {
    QString name;                     // written for information only; the column files own the name
    std::vector<TCategoryPage> pages; // in tab order; none after reading an empty category file

    friend bool operator==(const TCategoryContent&, const TCategoryContent&) = default;
};

// Trims blanks and control characters at both ends.
QString trimBlanksAndControls(const QString& text);

// The emptiness tests over the plain description. A field counts with its description line; hidden
// fields count too.
bool checkIfFieldContentIsEmpty(const TCategoryField& field);
bool checkIfPageContentIsEmpty(const TCategoryPage& page);
// No name and only empty pages: such a category is stored as the five-line empty file.
bool checkIfCategoryContentIsEmpty(const TCategoryContent& content);
