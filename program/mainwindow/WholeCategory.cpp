// Emptying the shown category and laying it out in a category design, for loading, creating and
// clearing categories.
#include "mainwindow/CVMainSRC.h"

#include "shell/ColumnFiles.h"
#include "pages/DesignTables.h"
#include "pages/ElementClearing.h"
#include "pages/PagesAndTabs.h"

#include <algorithm>

void TForm1::ClearWholeCategory(bool clearName)
{
    pages->elements().settings.userFontMain = userData.userFontMain;
    ::ClearWholeCategory(*pages, clearName, &columns->category(userData.userSelectedColumn, actualCategory()));
}

void TForm1::makeCategoryDesign(int code)
{
    resetPagesForCategoryDesign(pages->pageTable, pages->tabToPage);
    const std::span<const uint8_t> designs = getCategoryDesignPages(uint8_t(std::clamp(code, 0, 255)));
    if (designs.empty())
        return;
    if (!categoryDesignSelectsFirstTab(uint8_t(code))) {
        pages->setNumberOfPagesAndTabs(int(designs.size()));
        for (size_t i = 0; i < designs.size(); ++i)
            pages->elements().makePageDesign(int(i) + 1, designs[i]);
        return;
    }
    for (size_t i = 0; i < designs.size(); ++i)
        pages->elements().makePageDesign(int(i) + 1, designs[i]);
    pages->selectTab(0);
    pages->showNotebookPage(pages->tabToPage[0]);
    pages->setNumberOfPagesAndTabs(int(designs.size()));
}
