#pragma once
// Where the title line, the text fields and their description lines of a page lie, in pixels
// of the notebook page, for a page design and the page grid of the current window size.
#include "shared/Bounds.h"
#include "shared/PageDesigns.h"
#include "shared/ZoomHelper.h"

#include <QSize>
#include <cstdint>
#include <vector>

struct TFieldPlacement {
    int32_t field = 0;         // text field number 1..64
    bool fieldVisible = false; // false: hide the field and its description line
    TBounds fieldBounds;
    bool descriptionVisible = false;
    TBounds descriptionBounds; // set when descriptionVisible
};

struct TPageDesignLayout {
    TBounds title;
    // In the order in which they are placed; a fixed design's field whose description line
    // is hidden lets the description's text move to an empty title line.
    std::vector<TFieldPlacement> fields;
    // Existing fields from this number to 64 are hidden and lose their slot flags; 0 for none.
    int32_t firstHiddenField = 0;
};

// The title line of every page.
TBounds titleLineBounds(const TLayoutGrid& grid);
// A shown description line: its field's left and width, just above the field.
TBounds descriptionLineBounds(const TLayoutGrid& grid, const TBounds& field);

// Fixed designs 2..25; any other code places the title line only.
TPageDesignLayout fixedPageDesignLayout(const TLayoutGrid& grid, uint8_t code);
// FREEFORM: the existing fields 1..existingFields from their page-table slots, relative to
// the notebook's size and cut at its edges; unused slots hide their fields.
TPageDesignLayout freeformPageDesignLayout(const TLayoutGrid& grid, QSize notebookSize, const TPageLayout& page,
    int32_t existingFields);
// Either of the two by the design code.
TPageDesignLayout pageDesignLayout(const TLayoutGrid& grid, QSize notebookSize, const TPageLayout& page, uint8_t code,
    int32_t existingFields);
