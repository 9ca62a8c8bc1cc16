#pragma once
// The arithmetic of the freeform editor, free of widgets: frames around fields, minimum sizes,
// drag limits and drag steps, snapping on release, the free place for a new field, splitting a
// field and the renumbering of a page's fields into reading order. Pixels are notebook-page
// coordinates.
#include "shared/Bounds.h"
#include "shared/ZoomHelper.h"

#include <optional>
#include <utility>
#include <vector>

// Margin of a frame around its field (and description line).
constexpr int32_t FRAME_MARGIN = 5;
// Fields of one page the editor can show at once.
constexpr int32_t FREEFORM_MAX_FIELDS = 64;

// The editor's grid snapping: the layout grid's rule.
inline int32_t snapToGridX(const TLayoutGrid& grid, double x)
{
    return snapToLayoutGridX(grid, x);
}
inline int32_t snapToGridY(const TLayoutGrid& grid, double y)
{
    return snapToLayoutGridY(grid, y);
}

// A frame's edges; right and bottom are exclusive (left + width, top + height).
struct TFrameEdges {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    static TFrameEdges of(const TBounds& b) { return {b.left, b.top, b.left + b.width, b.top + b.height}; }
    TBounds bounds() const { return {left, top, right - left, bottom - top}; }
    friend bool operator==(const TFrameEdges&, const TFrameEdges&) = default;
};

// The outermost places of a dragged frame's four edges.
struct TDragLimits {
    int32_t top = 0;
    int32_t left = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const TDragLimits&, const TDragLimits&) = default;
};

// The frame around a field, with room for its description line above it when that is shown.
TBounds frameAroundField(const TLayoutGrid& grid, const TBounds& field, bool descriptionVisible);

// The smallest field: one cell of an 8 x 8 raster of the field area with gaps of three grid steps,
// plus one step.
int32_t minimumFieldWidth(const TLayoutGrid& grid);
int32_t minimumFieldHeight(const TLayoutGrid& grid);

// The nearest elements around a frame, as found on the page.
struct TFrameNeighbours {
    std::optional<TBounds> left;
    std::optional<TBounds> upperField; // the first text field above, past description and title lines
    std::optional<TBounds> right;
    std::optional<TBounds> below;
};

// The field area (a margin wide outside it), narrowed to three grid steps from the neighbours; a
// shown description line keeps the frame one line and a step below the area's top.
TDragLimits computeDragLimits(const TLayoutGrid& grid, bool descriptionVisible, const TFrameNeighbours& neighbours);

// One pointer movement (dx, dy) of a drag in a zone of hitTestFrameZone: the edges of the zone move
// while they stay inside the limits (an edge found beyond its limit is set onto it), the inside
// moves the whole frame, and the frame keeps the minimum size anchored at the undragged edge.
TFrameEdges dragFrameStep(TFrameEdges frame, int zone, int dx, int dy, const TDragLimits& limits, int32_t minWidth,
    int32_t minHeight);

// Whether a step shrinks the frame across or down; the field then follows the frame at once.
bool dragShrinksHorizontally(int zone, int dx);
bool dragShrinksVertically(int zone, int dy);

// A field (and its description line's top) inside a frame.
struct TFieldInFrame {
    TBounds field;
    int32_t descriptionTop = 0; // meaningful with a shown description line
    TBounds frame;              // the frame snapped around the field
};

// While a frame shrinks: the field follows it on that axis, snapped; the other axis is kept.
TBounds followShrinkingFrame(const TLayoutGrid& grid, const TBounds& field, const TFrameEdges& frame, bool across,
    bool down, bool descriptionVisible, int32_t& descriptionTop);

// On release: the field snapped to the grid inside the frame, and the frame snapped around it.
TFieldInFrame snapFrameToGrid(const TLayoutGrid& grid, const TBounds& frame, bool descriptionVisible);

// No visible frame covers the point (frames of the page, as left/top/width/height).
bool isFreeSpaceAtPoint(const std::vector<TBounds>& frames, double x, double y);

// The first place of the field area, rows first, where a field of the minimum size fits between
// the frames; nothing when the area is full.
std::optional<TBounds> findInsertPlace(const TLayoutGrid& grid, const std::vector<TBounds>& frames, int32_t minWidth,
    int32_t minHeight);

// Splitting a field in two, one above the other when it is rather tall, else side by side, with a
// gap of three grid steps. tooSmall: neither half would reach the minimum size.
struct TFieldSplit {
    bool tooSmall = false;
    TBounds kept;  // the split field's new bounds
    TBounds added; // the new field's bounds
};
TFieldSplit splitFieldBounds(const TLayoutGrid& grid, const TBounds& field, bool descriptionVisible, int32_t minWidth,
    int32_t minHeight);

// Reading-order key of a visible field: rows from top to bottom, then left to right.
inline int64_t readingOrderKey(const TBounds& field)
{
    return int64_t(field.left) + 10 * int64_t(field.top);
}

// A page's fields 1..n for renumbering (index 0 is field 1).
struct TFieldOrderEntry {
    bool visible = false;
    int64_t key = 0;
};
// The exchanges (field numbers, in order) that first move hidden fields behind the visible ones and
// then sort the visible ones by reading order. coordinatesWrong: the first visible field's key is
// negative; the ordering stops there.
std::vector<std::pair<int, int>> renumberingSwaps(std::vector<TFieldOrderEntry> fields, bool& coordinatesWrong);
