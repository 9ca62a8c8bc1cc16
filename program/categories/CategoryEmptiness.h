#pragma once
// Whether text fields, pages and fields with their description lines hold anything. The writer,
// the clipboard, the page design change and page deletion ask these before they store or drop.
#include "pages/TextFieldControl.h"

#include <functional>

class TElementModel;
class TPagesAndTabs;

// No text but blanks and control characters, and no embedded object.
bool checkIfTextFieldIsEmpty(const TTextFieldControl* field);
// The field is empty and its description line is hidden or blank.
bool checkIfTextFieldAndDescriptionLineAreEmpty(const TElementModel& elements, const TTextFieldControl* field);
// Fields from..to of a page (while they exist), hidden ones included.
bool checkIfFieldsEmptyOnPageBeginningWith(const TElementModel& elements, int page, int from, int to);
// Title line, tab caption ("-" counts as none) and every field of a page number 1..50.
bool checkIfPageIsEmpty(TPagesAndTabs& pages, int page);

// When at most limit visible fields of the page hold something, hides and empties the visible
// empty ones (with their description lines) and renumbers the rest through
// bringAllTextFieldsInTheRightSequence; otherwise changes nothing and answers false.
bool checkIfEnoughEmptyFieldsAndDeleteThem(TElementModel& elements, int page, int limit,
    const std::function<void(int page)>& bringAllTextFieldsInTheRightSequence);
