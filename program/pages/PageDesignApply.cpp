// Applies a page design to the controls of one page: the geometry itself is computed elsewhere
// (DesignGeometry); this step only places, shows and hides.
#include "shared/DesignGeometry.h"
#include "pages/DesignTables.h"
#include "pages/ElementModel.h"

#include <QStackedWidget>

namespace {
void place(QWidget* w, const TBounds& b)
{
    // TBounds fields map directly onto setGeometry's left, top, width and height.
    w->setGeometry(b.left, b.top, b.width, b.height);
}
} // namespace

void TElementModel::copyDescriptionLineToTitleLineInSpecialCases(int page, QWidget* textField)
{
    // This lookup may create the description line if it is missing.
    QLineEdit* description = getDescriptionByTextFieldIfMissingCreate(textField);
    QLineEdit* title = findTitleLine(page);
    // The copy happens only when the title is visible and blank and the description holds
    // non-blank text, so an existing title is never overwritten.
    if (description && isElementVisible(title) && !description->text().trimmed().isEmpty()
        && title->text().trimmed().isEmpty())
        title->setText(description->text());
}

void TElementModel::makeAllFollowingPageElementsInvisible(int page, int firstField)
{
    // A first field outside 1..MAX_FIELDS_PER_PAGE hides nothing.
    if (firstField < 1 || firstField > MAX_FIELDS_PER_PAGE)
        return;
    runGuarded(QStringLiteral("makeAllFollowingPageElementsInvisible"), [&] {
        const int last = highestTextField(page);
        // Runs through highestTextField inclusive; field numbers that have no text field are
        // skipped.
        for (int field = firstField; field <= last; ++field) {
            TTextFieldControl* rich = findTextField(page, field);
            if (!rich)
                continue;
            rich->hide();
            if (QLineEdit* description = findDescriptionLine(page, field))
                description->hide();
            TFieldSlot& slot = pageTable_[page].slot(field);
            // The slot is cleared along with the widgets, so the page table records the hidden
            // state too.
            slot.descriptionVisible = 0;
            slot.fieldUsed = 0;
        }
    });
}

void TElementModel::makeAllPagesDesign()
{
    // Walks the tab positions in order and maps each to its 1-based page through tabToPage,
    // skipping out-of-range entries.
    for (int t = 0; t < numberOfPages && t < MAX_PAGES; ++t) {
        const int page = tabToPage_[size_t(t)] + 1;
        if (page >= 1 && page <= MAX_PAGES)
            makePageDesign(page, pageTable_[page].designCode);
    }
}

void TElementModel::makePageDesign(int page, uint8_t code)
{
    if (page < 1 || page > MAX_PAGES)
        return;
    // A page beyond those created so far is created before it is laid out.
    if (numberOfCreatedPages < page)
        createPage(page);
    pageTable_[page].designCode = code;
    const TLayoutGrid& grid = layout_.metrics.grid;
    const int existing = int(textFieldsOfPage(page).size());
    // The layout depends on the grid, the notebook's current size, the page's table entry, the
    // code and how many text fields already exist.
    const TPageDesignLayout layout = pageDesignLayout(grid, notebook_->size(), pageTable_[page], code, existing);
    if (QLineEdit* title = getTitleLineOfPageIfMissingCreate(page)) {
        place(title, layout.title);
        title->show();
    }
    // The title is placed for any code, but fields are laid out only for codes from FREEFORM to
    // LAST_PAGE_DESIGN.
    if (code < FREEFORM || code > LAST_PAGE_DESIGN)
        return;
    runGuarded(QStringLiteral("makePageDesign"), [&] {
        for (const TFieldPlacement& p : layout.fields) {
            TTextFieldControl* rich
                = code == FREEFORM ? findTextField(page, p.field) : getTextFieldIfMissingCreate(page, p.field);
            if (!rich)
                continue;
            QLineEdit* description = code == FREEFORM ? findDescriptionLine(page, p.field)
                                                      : getDescriptionLineIfMissingCreate(page, p.field);
            if (!p.fieldVisible) {
                rich->hide();
                if (description)
                    description->hide();
                continue;
            }
            place(rich, p.fieldBounds);
            rich->show();
            if (p.descriptionVisible) {
                // Even in freeform, a description that the layout shows is created when it is
                // missing.
                if (!description)
                    description = getDescriptionLineIfMissingCreate(page, p.field);
                if (description) {
                    place(description, p.descriptionBounds);
                    description->show();
                }
            } else {
                if (description)
                    description->hide();
                if (code != FREEFORM)
                    copyDescriptionLineToTitleLineInSpecialCases(page, rich);
            }
        }
        // Only fixed designs write the design into the page table and hide the fields after the
        // layout's last one; freeform leaves both unchanged.
        if (code != FREEFORM) {
            setPageDesignInTable(pageTable_[page], code);
            makeAllFollowingPageElementsInvisible(page, layout.firstHiddenField);
        }
    });
}
