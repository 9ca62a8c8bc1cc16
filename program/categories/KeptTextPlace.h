#pragma once
// The caret of an element of the pages, taken before the category is reloaded and put back into the
// reloaded text between the same characters, so that the key that caused the reload lands where the
// user put the caret.
#include "categories/TextPlaceRules.h"

#include <QPointer>
#include <QString>

class QWidget;
class TPagesAndTabs;

class TKeptTextPlace {
public:
    // element: a text field, title line or description line of pages; anything else keeps nothing.
    TKeptTextPlace(TPagesAndTabs& pages, QWidget* element);

    // After the reload: focuses the element again with its caret and selection at the same place of
    // its new text. False when the element is no longer shown, or when the place a key of that reach
    // needs is gone from the text (the element then keeps the focus, its caret where the old one
    // stands now).
    bool restore(TTypingReach reach) const;

private:
    TPagesAndTabs& pages_;
    QPointer<QWidget> element_;
    int page_ = 0;
    QString text_;
    TTextPlace place_;
};
