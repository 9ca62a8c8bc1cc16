/*
 * Empties the page elements and resets the shown category's tabs before new content is loaded.
 * ClearWholeCategory clears the text fields, then the title and description lines, then puts the
 * tab strip, notebook page, scroll bar, tab count, page names and tab map back to their start.
 * Each step runs inside the element model's guard, so an exception is shown as an error and does
 * not propagate. An optional refill marks the elements that the next fill rewrites, so they skip
 * work the fill would redo anyway.
 */
#include "pages/ElementClearing.h"

#include "pages/ElementModel.h"
#include "pages/PagesAndTabs.h"
#include "categories/ElementColors.h"
#include "shared/LoadSaveColumn.h"
#include "shared/ZoomHelper.h"
#include "shell/Trace.h"
#include "platform/TabStrip.h"

#include <QLineEdit>
#include <QScrollBar>

namespace {
constexpr uint32_t WHITE = 0x00FFFFFF;
constexpr uint32_t BLACK = 0x00000000;

// Gives nullptr when there is no refill or the page lies beyond its vector. Such a page is then
// cleared in full; with two refill entries, page 3 is cleared in full.
const TPageRefill* refillOf(const TCategoryRefill* refill, int page)
{
    return refill && page >= 1 && page <= int(refill->pages.size()) ? &refill->pages[size_t(page - 1)] : nullptr;
}

// A number outside the vector counts as unset, so a shorter flag list clears the fields it does
// not reach.
bool flagAt(const std::vector<bool>& flags, int k)
{
    return k >= 1 && k <= int(flags.size()) && flags[size_t(k - 1)];
}

} // namespace

void clearLine(QLineEdit* line)
{
    if (!line)
        return;
    // Both colours are set again because emptying the text does not reset a line's palette.
    line->clear();
    setElementBackgroundValue(line, WHITE);
    setElementFontValue(line, BLACK);
}

void clearTextField(TTextFieldControl* field, const TElementModel& elements)
{
    const TElementSettings& settings = elements.settings;
    if (!field)
        return;
    try {
        // The selection is collapsed to position 0 so the typing attributes below apply at the
        // caret of the now empty field.
        field->clear();
        field->setSelection(0, 0);
        platform::TParaAttributes para;
        para.alignment = Qt::AlignLeft;
        field->setParaAttributes(para, platform::PARA_ALIGNMENT);
        QFont font = field->font();
        font.setFamily(settings.userFontMain);
        field->setFont(font);
        setElementBackgroundValue(field, WHITE);
        // Typing attributes: what the user types next must not inherit the old text's look.
        platform::TTextAttributes typing;
        typing.name = settings.userFontMain;
        typing.size = elements.layout().textFieldFontSize;
        unsigned mask = platform::ATTR_NAME | platform::ATTR_COLOR | platform::ATTR_BACKCOLOR | platform::ATTR_STYLE
            | platform::ATTR_PROTECTED | platform::ATTR_VERTICAL;
        if (typing.size > 0) // 0 before the first layout: keep the control's size
            mask |= platform::ATTR_SIZE;
        field->setSelAttributes(typing, mask);
    } catch (...) {
        traceMessage(QStringLiteral("Exception RichEdit"));
    }
}

void clearCategoryFields(TElementModel& elements, const TCategoryRefill* refill)
{
    elements.runGuarded(QStringLiteral("clearCategoryFields"), [&] {
        for (int page = 1; page <= MAX_PAGES; ++page) {
            const TPageRefill* refilled = refillOf(refill, page);
            const QList<TTextFieldControl*> fields = elements.textFieldsOfPage(page);
            for (int k = 1; k <= fields.size(); ++k) {
                TTextFieldControl* field = fields[k - 1];
                // Clearing is skipped only when the refill gives this field new text; every other
                // field is cleared in full.
                if (!refilled || !flagAt(refilled->textGiven, k)) {
                    clearTextField(field, elements);
                    continue;
                }
                // Its new text replaces content, formats and caret; only the widget's font stays.
                QFont font = field->font();
                font.setFamily(elements.settings.userFontMain);
                field->setFont(font);
            }
        }
    });
}

void clearCategoryTitlesAndDescriptions(TElementModel& elements, const TCategoryRefill* refill)
{
    elements.runGuarded(QStringLiteral("clearCategoryTitlesAndDescriptions"), [&] {
        // Every page is looked at: a page without a title line does not end the walk, so a reused
        // page further on cannot keep an old title.
        for (int page = 1; page <= MAX_PAGES; ++page) {
            const TPageRefill* refilled = refillOf(refill, page);
            if (!refilled || !refilled->titleShown)
                clearLine(elements.findTitleLine(page));
            const QList<QLineEdit*> lines = elements.descriptionLinesOfPage(page);
            for (int k = 1; k <= lines.size(); ++k)
                if (!refilled || !flagAt(refilled->descriptionShown, k))
                    clearLine(lines[k - 1]);
        }
    });
}

bool ClearWholeCategory(TPagesAndTabs& pages, bool clearName, TCategory* shownCategory, const TCategoryRefill* refill)
{
    TElementModel& elements = pages.elements();
    // Returns false only when the guard caught an exception thrown in this body.
    return elements.runGuarded(QStringLiteral("ClearWholeCategory"), [&] {
        clearCategoryFields(elements, refill);
        clearCategoryTitlesAndDescriptions(elements, refill);

        // Tab 0 is selected and shown through the old map first, before the tab count and the map
        // change below.
        pages.AdvTabSet->setSelectedIndex(0);
        pages.showNotebookPage(pages.tabToPage[0]);
        pages.scbScrollBar->setValue(1);

        // Leaves two tabs, whose names clearAllPageNames then resets.
        pages.setNumberOfPagesAndTabs(2);
        pages.clearAllPageNames();

        pages.tabToPage = identityTabToPage();
        // The notebook follows the new map, so tab 0 and the page shown agree until the next load.
        pages.showNotebookPage(pages.tabToPage[0]);

        // The name and colour are reset only when both asked for and given; without a category
        // nothing else is affected.
        if (clearName && shownCategory) {
            shownCategory->categoryName.clear();
            shownCategory->categoryColor = CATEGORYNORMAL;
        }
    });
}
