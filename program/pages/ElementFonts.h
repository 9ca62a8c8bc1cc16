#pragma once
// The user's main font and the font sizes of the layout applied to the elements of every page. A text
// field that holds text keeps its own fonts; an empty one takes the new font at once, so that typing
// into it uses it.
#include <QString>

class TElementModel;

struct TElementFontSizes {
    int textField = 0;
    int title = 0;
    int description = 0;
    int zoom = 100; // of the text fields, in percent
};

void applyFontNameToPages(TElementModel& elements, const QString& fontName);
void applyFontSizesToPages(TElementModel& elements, const TElementFontSizes& sizes);
