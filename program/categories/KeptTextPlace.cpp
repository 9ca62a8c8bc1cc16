/*
 * Keeps where the caret and any selection stood in a text field or line edit of the pages, and
 * puts them back once the text has changed. The constructor takes the element only when the page
 * model finds this very widget by its object name and it is of one of the two kinds; it records
 * its page, its text and its anchor and position. restore goes on only while the element exists,
 * is visible and its page is shown; it maps the old place onto the current text through
 * placeAfterChange, focuses the element and sets the place.
 */
#include "categories/KeptTextPlace.h"

#include "pages/PagesAndTabs.h"

#include <QLineEdit>
#include <QTextDocument>

namespace {

// The text as the caret counts it: one character for each paragraph end, without the last.
QString textOf(const QWidget* element)
{
    if (const auto* field = qobject_cast<const TTextFieldControl*>(element))
        return field->document()->toRawText();
    if (const auto* line = qobject_cast<const QLineEdit*>(element))
        return line->text();
    return QString();
}

TTextPlace placeOf(const QWidget* element)
{
    if (const auto* field = qobject_cast<const TTextFieldControl*>(element)) {
        const QTextCursor caret = field->textCursor();
        // The anchor is where the selection began, the position where the caret stands; both equal
        // without a selection.
        return {caret.anchor(), caret.position()};
    }
    const auto* line = qobject_cast<const QLineEdit*>(element);
    if (!line->hasSelectedText())
        return {line->cursorPosition(), line->cursorPosition()};
    const int start = line->selectionStart();
    const int end = line->selectionEnd();
    // The line edit gives only start and end; the anchor is the end the caret is not at. A
    // selection from 3 to 7 with the caret at 3 gives anchor 7, position 3.
    return {line->cursorPosition() == start ? end : start, line->cursorPosition()};
}

void setPlace(QWidget* element, TTextPlace place)
{
    if (auto* field = qobject_cast<TTextFieldControl*>(element)) {
        QTextCursor caret(field->document());
        // Setting the anchor and then moving with KeepAnchor keeps the selection's direction.
        caret.setPosition(place.anchor);
        caret.setPosition(place.position, QTextCursor::KeepAnchor);
        field->setTextCursor(caret);
        field->ensureCursorVisible();
    } else if (auto* line = qobject_cast<QLineEdit*>(element)) {
        if (place.hasSelection())
            line->setSelection(place.anchor, place.position - place.anchor);
        else
            line->setCursorPosition(place.position);
    }
}

} // namespace

TKeptTextPlace::TKeptTextPlace(TPagesAndTabs& pages, QWidget* element)
    : pages_(pages)
{
    const TElementModel& elements = pages.elements();
    // Another widget of the same name is not this one, so it is refused.
    const bool ofPages = element && !element->objectName().isEmpty()
        && elements.findElement(element->objectName()) == element
        && (qobject_cast<TTextFieldControl*>(element) || qobject_cast<QLineEdit*>(element));
    if (!ofPages)
        return;
    element_ = element;
    page_ = elements.getPageNumberOfCorvellumElement(element);
    text_ = textOf(element);
    place_ = placeOf(element);
}

bool TKeptTextPlace::restore(TTypingReach reach) const
{
    // Null once the element has been destroyed.
    QWidget* element = element_.data();
    // In any of these cases neither focus nor caret is touched.
    if (!element || !TElementModel::isElementVisible(element) || pages_.shownPage() != page_)
        return false;
    const TTextVersions versions(text_, textOf(element));
    const std::optional<TTextPlace> place = placeAfterChange(versions, place_, reach);
    // Where the key would act is gone: the element still keeps the focus, so that the keys after it do not
    // land in another one, with its caret where the old one stands now.
    const int caret = versions.caret(place_.position).value_or(0);
    element->setFocus(Qt::OtherFocusReason);
    setPlace(element, place.value_or(TTextPlace{caret, caret}));
    // False also when the focus and caret were set without the old place.
    return place.has_value();
}
