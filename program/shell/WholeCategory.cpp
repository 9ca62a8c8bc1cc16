// Emptying the shown category and laying it out in a category design, for loading, creating and
// clearing categories.
#include "CVMainSRC.h"

#include "ColumnFiles.h"
#include "MessageRoutines.h"
#include "categories/ElementColors.h"
#include "pages/DesignTables.h"
#include "pages/PagesAndTabs.h"

#include <QScrollBar>
#include <algorithm>

namespace {
constexpr uint32_t WHITE = 0x00FFFFFF;
constexpr uint32_t BLACK = 0x00000000;
}

// Resets text and formatting on every created page: first the text fields, then the title and
// description lines. Then it returns to the first tab and cuts the notebook to two pages with an
// identity tab order. With clearName set, it also replaces the selected column's category with a
// default one.
void TForm1::ClearWholeCategory(bool clearName)
{
    try {
        TElementModel& elements = pages->elements();
        for (int page = 1; page <= elements.numberOfCreatedPages; ++page) {
            for (TTextFieldControl* field : elements.textFieldsOfPage(page)) {
                field->clear();
                field->setAlignment(Qt::AlignLeft);
                field->setFontFamily(userData.userFontMain);
                setElementBackgroundValue(field, WHITE);
            }
        }
        for (int page = 1; page <= elements.numberOfCreatedPages; ++page) {
            QList<QLineEdit*> lines = elements.descriptionLinesOfPage(page);
            if (QLineEdit* title = elements.findTitleLine(page))
                lines.prepend(title);
            for (QLineEdit* line : lines) {
                line->clear();
                setElementBackgroundValue(line, WHITE);
                setElementFontValue(line, BLACK);
            }
        }
        pages->selectTab(0);
        pages->showNotebookPage(tabToPage[0]);
        // Tab 0 is selected and shown through the old tab order before the page count shrinks and
        // the order is reset.
        pages->scbScrollBar->setValue(1);
        pages->setNumberOfPagesAndTabs(2);
        pages->clearAllPageNames();
        tabToPage = identityTabToPage();
        if (clearName)
            columns->category(userData.userSelectedColumn, actualCategory()) = TCategory{};
    } catch (...) {
        // Any exception, of whatever type, is reported under this method's name instead of leaving
        // it.
        showGuardedException(QStringLiteral("ClearWholeCategory"));
    }
}

// Resets the pages, then builds one page per byte of the design list, so a three-byte list fills
// pages 1 to 3; an empty list leaves the reset pages.
void TForm1::makeCategoryDesign(int code)
{
    resetPagesForCategoryDesign(pageTable, tabToPage);
    const std::span<const uint8_t> designs = getCategoryDesignPages(uint8_t(std::clamp(code, 0, 255)));
    if (designs.empty())
        return;
    if (!categoryDesignSelectsFirstTab(uint8_t(code))) {
        pages->setNumberOfPagesAndTabs(int(designs.size()));
        for (size_t i = 0; i < designs.size(); ++i)
            pages->elements().makePageDesign(int(i) + 1, designs[i]);
        return;
    }
    // Designs that select the first tab build their pages before the tab is shown and the count is
    // set; the others set the count first.
    for (size_t i = 0; i < designs.size(); ++i)
        pages->elements().makePageDesign(int(i) + 1, designs[i]);
    pages->selectTab(0);
    pages->showNotebookPage(tabToPage[0]);
    pages->setNumberOfPagesAndTabs(int(designs.size()));
}
