/*
 * Checks whether the widgets of a page hold anything, and drops empty fields. The tests build on
 * one another: a text field alone, then a field with its description line, then a run of fields,
 * then a whole page with its title line and tab caption. checkIfEnoughEmptyFieldsAndDeleteThem
 * uses the field-with-description test both to count filled fields and to pick the fields to
 * clear. An exception inside these checks is answered as "not empty" or false.
 */
#include "categories/CategoryEmptiness.h"

#include "categories/CategoryContent.h"
#include "categories/ElementColors.h"
#include "pages/ElementClearing.h"
#include "pages/PagesAndTabs.h"
#include "platform/TabStrip.h"
#include "shell/MessageRoutines.h"

#include <QLineEdit>

namespace {
bool isBlank(const QString& text)
{
    return trimBlanksAndControls(text).isEmpty();
}
} // namespace

bool checkIfTextFieldIsEmpty(const TTextFieldControl* field)
{
    // A field that cannot be looked into counts as holding something; so does one not read yet, as
    // its file stored it as holding something.
    return field && !field->hasDeferredRtf() && isBlank(field->toPlainText()) && !field->areThereObjects();
}

bool checkIfTextFieldAndDescriptionLineAreEmpty(const TElementModel& elements, const TTextFieldControl* field)
{
    if (!checkIfTextFieldIsEmpty(field))
        return false;
    const QLineEdit* description = elements.findDescriptionLine(elements.getPageNumberOfCorvellumElement(field),
        ::getNumberOfCorvellumElement(field->objectName(), ELEMENT_TEXTFIELD));
    // The field number comes from the field's object name, not from its place in the page.
    return !TElementModel::isElementVisible(description) || isBlank(description->text());
}

bool checkIfFieldsEmptyOnPageBeginningWith(const TElementModel& elements, int page, int from, int to)
{
    try {
        for (int k = from; k <= to; ++k) {
            const TTextFieldControl* field = elements.findTextField(page, k);
            // The walk stops at the first missing number, so with fields 1, 2 and 4 only fields 1
            // and 2 are checked.
            if (!field)
                break;
            if (!checkIfTextFieldAndDescriptionLineAreEmpty(elements, field))
                return false;
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool checkIfPageIsEmpty(TPagesAndTabs& pages, int page)
{
    try {
        const TElementModel& elements = pages.elements();
        if (const QLineEdit* title = elements.findTitleLine(page);
            TElementModel::isElementVisible(title) && !isBlank(title->text()))
            return false;
        // tabToPage holds 0-based page indices while page counts from 1, hence page - 1. Only the
        // first tab that shows this page is checked.
        for (int tab = 0; tab < pages.AdvTabSet->count() && tab < MAX_PAGES; ++tab) {
            if (pages.tabToPage[size_t(tab)] != page - 1)
                continue;
            const QString caption = trimBlanksAndControls(pages.AdvTabSet->tabCaption(tab));
            if (!caption.isEmpty() && caption != u"-")
                return false;
            break;
        }
        return checkIfFieldsEmptyOnPageBeginningWith(elements, page, 1, MAX_FIELDS_PER_PAGE);
    } catch (...) {
        // The page number is reported, and the page counts as holding something.
        showError(QStringLiteral("Exception! Page: %1").arg(page));
        return false;
    }
}

bool checkIfEnoughEmptyFieldsAndDeleteThem(TElementModel& elements, int page, int limit,
    const std::function<void(int page)>& bringAllTextFieldsInTheRightSequence)
{
    const QList<TTextFieldControl*> fields = elements.textFieldsOfPage(page);
    int filled = 0;
    // Only visible fields are counted, so a hidden field that holds text never blocks the
    // deletion.
    for (const TTextFieldControl* field : fields) {
        if (TElementModel::isElementVisible(field) && !checkIfTextFieldAndDescriptionLineAreEmpty(elements, field))
            ++filled;
    }
    // For example, with limit 3 and four filled fields the answer is false and nothing is touched.
    if (filled > limit)
        return false;
    try {
        // k is the position in textFieldsOfPage and is also used as the description line number,
        // so the order of that list matters.
        for (int k = 1; k <= fields.size(); ++k) {
            TTextFieldControl* field = fields[k - 1];
            if (!TElementModel::isElementVisible(field) || !checkIfTextFieldAndDescriptionLineAreEmpty(elements, field))
                continue;
            field->hide();
            clearTextField(field, elements);
            if (QLineEdit* description = elements.findDescriptionLine(page, k)) {
                description->hide();
                description->clear();
                // The description line's background goes back to white, so a reused line starts
                // plain.
                setElementBackgroundValue(description, CATEGORY_COLOR_WHITE);
            }
        }
    } catch (...) {
        // Fields cleared before the exception stay hidden and cleared, and the renumbering is
        // skipped.
        return false;
    }
    // The fields are renumbered only after every empty field has been cleared.
    bringAllTextFieldsInTheRightSequence(page);
    return true;
}
