#pragma once
// Field operations shared by the freeform editor and the page designs: placing a description line
// over its field, exchanging two fields' numbers, and renumbering a page's fields so that hidden
// ones come last and the visible ones follow the reading order.
#include "pages/TextFieldControl.h"

#include <QLineEdit>
#include <functional>

class TElementModel;

// The field's description line (created when missing) just above the field, as wide as the field.
QLineEdit* showDescriptionLine(TElementModel& elements, TTextFieldControl* field);
void hideDescriptionLine(TElementModel& elements, TTextFieldControl* field);

// Exchanges the numbers (component names) of two fields of one page and of their description lines:
// their contents change places in the page's slots and in the file. False when an element is
// missing (nothing is reported here).
bool switchFieldsAndDescriptionLines(TElementModel& elements, TTextFieldControl* a, TTextFieldControl* b);

// Renumbers the fields of a page. A missing element is fatal: it is reported and emergencyExit runs
// (which must leave without saving); the answer is then false. Coordinates that cannot be ordered
// are reported once and the ordering stops; that is no failure.
bool bringAllTextFieldsInTheRightSequence(TElementModel& elements, int page,
    const std::function<void()>& emergencyExit);
