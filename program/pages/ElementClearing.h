#pragma once
// Emptying the page elements: one text field, all text fields, all title and description lines, and
// the whole shown category before another one is loaded, created or laid out into it. Clearing walks
// the existing elements by name and never creates one; hidden elements are cleared too, so that no
// old text survives into a page that is reused.
#include "pages/TextFieldControl.h"

#include <QLineEdit>
#include <vector>

class TElementModel;
class TPagesAndTabs;
struct TCategory;

// No text, left-aligned, the user's main font, white, and plain typing attributes (the text field
// size, the automatic text colour, no highlight, no protection, no style). nullptr does nothing.
void clearTextField(TTextFieldControl* field, const TElementModel& elements);

// A title or description line: no text, white, black text. nullptr does nothing.
void clearLine(QLineEdit* line);

// What a fill right after the clearing sets anew in full, so the clearing need not: a title line it shows
// (text and colours), the description lines it shows, and the text fields it gives new text, whose content
// replaces all the field held once it is read. Pages and fields count from 1.
struct TPageRefill {
    bool titleShown = false;
    std::vector<bool> descriptionShown; // field k at k - 1
    std::vector<bool> textGiven;
};
struct TCategoryRefill {
    std::vector<TPageRefill> pages; // page p at p - 1
};

// Every existing text field of pages 1..50. A failure is reported and stops the clearing. A field that
// refill gives new text only takes the user's main font.
void clearCategoryFields(TElementModel& elements, const TCategoryRefill* refill = nullptr);
// Every existing title line and description line of pages 1..50: empty, white, black text; those that
// refill shows are left to it.
void clearCategoryTitlesAndDescriptions(TElementModel& elements, const TCategoryRefill* refill = nullptr);

// Empties the shown category: all elements, tab 0 selected, two tabs named "-", the tab map the
// identity. With clearName the shown category's record (its button in the shown column) loses its
// name and colour; shownCategory may be nullptr. Page designs and field layouts stay for whatever
// fills the pages next; refill, when given, names what that fill sets anew. False when a failure was
// reported.
bool ClearWholeCategory(TPagesAndTabs& pages, bool clearName, TCategory* shownCategory,
    const TCategoryRefill* refill = nullptr);
