#pragma once
// The design codes of the program's page table.
#include "pages/PageTable.h"
#include "shared/PageDesigns.h"

#include <cstdint>

uint8_t getPageDesign(const TPageTable& table, int32_t page);
// Whether one of pages 1 to 6 (page numbers, not tabs) has this design.
bool checkIfOnePageIsThisFormat(const TPageTable& table, uint8_t code);

// Records a design applied to a page: the design code, and for a fixed design the slots
// beyond its field count lose both flags. FREEFORM and codes without a layout keep the slots.
void setPageDesignInTable(TPageLayout& page, uint8_t code);

// The category design the pages of a category of pageCount pages form (1..11), 0 when none: the first
// design of the table whose page count and page designs match.
uint8_t getCategoryDesign(const TPageTable& table, int32_t pageCount);

// First step of a category design: every page's design undefined, the tab map the identity.
void resetPagesForCategoryDesign(TPageTable& table, TTabToPage& tabs);
