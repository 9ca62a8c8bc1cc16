// Emptying the shown category and laying it out in a category design, for loading, creating and
// clearing categories.
#include "mainwindow/CVMainSRC.h"

#include "shell/ColumnFiles.h"
#include "pages/DesignTables.h"
#include "pages/ElementClearing.h"
#include "pages/PagesAndTabs.h"

#include <algorithm>

void TForm1::ClearWholeCategory(bool clearName, const TCategoryRefill* refill)
{
    // The user's main font is copied into the elements' settings before clearing, so the clearing
    // works with the current font.
    pages_->elements().settings.userFontMain = userData.userFontMain;
    ::ClearWholeCategory(*pages_, clearName, &columns_->category(userData.userSelectedColumn, actualCategory()),
        refill);
}

void TForm1::makeCategoryDesign(int code)
{
    resetPagesForCategoryDesign(pages_->pageTable, pages_->tabToPage);
    // The code is clamped before narrowing, so -5 asks for design 0 and 300 for design 255 instead
    // of wrapping to 44.
    const std::span<const uint8_t> designs = getCategoryDesignPages(uint8_t(std::clamp(code, 0, 255)));
    // With no design pages the pages stay as the reset left them and the page count is not set.
    if (designs.empty())
        return;
    if (!categoryDesignSelectsFirstTab(uint8_t(code))) {
        pages_->setNumberOfPagesAndTabs(int(designs.size()));
        for (size_t i = 0; i < designs.size(); ++i)
            pages_->elements().makePageDesign(int(i) + 1, designs[i]);
        return;
    }
    // In this branch the designs are made and the first tab is selected and shown before the page
    // count is set; the branch above sets the count first.
    for (size_t i = 0; i < designs.size(); ++i)
        pages_->elements().makePageDesign(int(i) + 1, designs[i]);
    pages_->selectTab(0);
    pages_->showNotebookPage(pages_->tabToPage[0]);
    pages_->setNumberOfPagesAndTabs(int(designs.size()));
}
