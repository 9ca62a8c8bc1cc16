/*
 * Rectangle arithmetic for the freeform editor on the layout grid. A frame is its field grown by
 * FRAME_MARGIN on every side, plus the description offset above when the line is shown, and most
 * functions convert between the two. computeDragLimits bounds each dragFrameStep, whose frame
 * followShrinkingFrame and snapFrameToGrid turn back into field bounds. findInsertPlace and
 * splitFieldBounds give bounds for new fields, and renumberingSwaps turns visibility and reading
 * keys into a list of number exchanges.
 */
#include "pages/FreeformGeometry.h"

#include "shared/CoordinatesLibrary.h"
#include "pages/FrameZones.h"

#include <algorithm>

namespace {
// Corner zones move two edges, side zones one, ZONE_INSIDE none.
bool movesLeftEdge(int zone)
{
    return zone == ZONE_TOP_LEFT || zone == ZONE_BOTTOM_LEFT || zone == ZONE_LEFT;
}
bool movesTopEdge(int zone)
{
    return zone == ZONE_TOP_LEFT || zone == ZONE_TOP || zone == ZONE_TOP_RIGHT;
}
bool movesRightEdge(int zone)
{
    return zone == ZONE_TOP_RIGHT || zone == ZONE_RIGHT || zone == ZONE_BOTTOM_RIGHT;
}
bool movesBottomEdge(int zone)
{
    return zone == ZONE_BOTTOM_RIGHT || zone == ZONE_BOTTOM || zone == ZONE_BOTTOM_LEFT;
}

// An edge toward a lower limit (left, top): it moves while it stays above the limit.
int32_t stepTowardLowerLimit(int32_t edge, int delta, int32_t limit)
{
    if (edge + delta > limit)
        return edge + delta;
    return edge < limit ? limit : edge;
}

int32_t stepTowardUpperLimit(int32_t edge, int delta, int32_t limit)
{
    if (edge + delta < limit)
        return edge + delta;
    return edge > limit ? limit : edge;
}
} // namespace

TBounds frameAroundField(const TLayoutGrid& grid, const TBounds& field, bool descriptionVisible)
{
    // The shown description adds its offset to the frame above the field, on top of the margins.
    const int32_t above = descriptionVisible ? grid.descriptionLineOffset : 0;
    return {field.left - FRAME_MARGIN, field.top - above - FRAME_MARGIN, field.width + 2 * FRAME_MARGIN,
        field.height + above + 2 * FRAME_MARGIN};
}

int32_t minimumFieldWidth(const TLayoutGrid& grid)
{
    // Area width less seven three-step gaps, over eight, plus one step: 850 with step 10 gives 640
    // / 8 + 10 = 90 before snapping.
    return snapToGridX(grid, (grid.fieldAreaWidth - 7 * 3 * grid.gridStepX) / 8 + grid.gridStepX);
}

int32_t minimumFieldHeight(const TLayoutGrid& grid)
{
    return snapToGridY(grid, (grid.fieldAreaHeight - 7 * 3 * grid.gridStepY) / 8 + grid.gridStepY);
}

TDragLimits computeDragLimits(const TLayoutGrid& grid, bool descriptionVisible, const TFrameNeighbours& neighbours)
{
    TDragLimits l;
    // Keeps the field's top at least the line's height plus one step below the area's top.
    if (descriptionVisible)
        l.top = roundHalfEven(snapToGridY(grid, grid.fieldAreaTop + grid.descriptionLineHeight + grid.gridStepY)
                    - grid.descriptionLineOffset)
            - FRAME_MARGIN;
    else
        l.top = snapToGridY(grid, grid.fieldAreaTop + grid.gridStepY) - FRAME_MARGIN;
    l.left = grid.fieldAreaLeft - FRAME_MARGIN;
    l.right = grid.fieldAreaLeft + grid.fieldAreaWidth + FRAME_MARGIN;
    l.bottom = grid.fieldAreaTop + grid.fieldAreaHeight + FRAME_MARGIN;
    const int32_t gapX = roundHalfEven(3 * grid.gridStepX) - FRAME_MARGIN;
    const int32_t gapY = roundHalfEven(3 * grid.gridStepY) - FRAME_MARGIN;
    // A neighbour replaces the area's edge outright, at three grid steps less FRAME_MARGIN; the
    // two are not compared.
    if (const auto& n = neighbours.left)
        l.left = n->left + n->width + gapX;
    if (const auto& n = neighbours.upperField)
        l.top = n->top + n->height + gapY;
    if (const auto& n = neighbours.right)
        l.right = n->left - gapX;
    if (const auto& n = neighbours.below)
        l.bottom = n->top - gapY;
    return l;
}

TFrameEdges dragFrameStep(TFrameEdges f, int zone, int dx, int dy, const TDragLimits& limits, int32_t minWidth,
    int32_t minHeight)
{
    if (movesLeftEdge(zone))
        f.left = stepTowardLowerLimit(f.left, dx, limits.left);
    if (movesTopEdge(zone))
        f.top = stepTowardLowerLimit(f.top, dy, limits.top);
    if (movesRightEdge(zone))
        f.right = stepTowardUpperLimit(f.right, dx, limits.right);
    if (movesBottomEdge(zone))
        f.bottom = stepTowardUpperLimit(f.bottom, dy, limits.bottom);
    if (zone == ZONE_INSIDE) {
        // Each axis moves only if the whole frame stays strictly within its limits, so a move
        // toward a wall stops short instead of squashing the frame.
        if (f.left + dx > limits.left && f.right + dx < limits.right) {
            f.left += dx;
            f.right += dx;
        }
        if (f.top + dy > limits.top && f.bottom + dy < limits.bottom) {
            f.top += dy;
            f.bottom += dy;
        }
        f.left = std::max(f.left, limits.left);
        f.right = std::min(f.right, limits.right);
        f.top = std::max(f.top, limits.top);
        f.bottom = std::min(f.bottom, limits.bottom);
    }
    // Too narrow: the dragged edge is pushed back, else the right one out. minWidth 90, left 100,
    // right 200, ZONE_RIGHT dx -15 gives 185, then 190.
    if (f.right - f.left < minWidth) {
        if (movesLeftEdge(zone))
            f.left = f.right - minWidth;
        else
            f.right = f.left + minWidth;
    }
    if (f.bottom - f.top < minHeight) {
        if (movesTopEdge(zone))
            f.top = f.bottom - minHeight;
        else
            f.bottom = f.top + minHeight;
    }
    return f;
}

// True when the dragged edge moves inward, e.g. ZONE_RIGHT with dx -3; ZONE_INSIDE never counts.
bool dragShrinksHorizontally(int zone, int dx)
{
    return (dx < 0 && movesRightEdge(zone)) || (dx > 0 && movesLeftEdge(zone));
}

bool dragShrinksVertically(int zone, int dy)
{
    return (dy < 0 && movesBottomEdge(zone)) || (dy > 0 && movesTopEdge(zone));
}

TBounds followShrinkingFrame(const TLayoutGrid& grid, const TBounds& field, const TFrameEdges& frame, bool across,
    bool down, bool descriptionVisible, int32_t& descriptionTop)
{
    // Only shrinking axes are recomputed, pulling the field inside the frame; descriptionTop is
    // written only when the vertical axis shrinks with the line shown.
    TBounds b = field;
    if (across) {
        b.left = snapToGridX(grid, frame.left + FRAME_MARGIN);
        b.width = snapToGridX(grid, frame.right - frame.left - 2 * FRAME_MARGIN);
    }
    if (down) {
        if (descriptionVisible) {
            b.top = snapToGridY(grid, frame.top + grid.descriptionLineOffset + FRAME_MARGIN);
            descriptionTop = frame.top + FRAME_MARGIN;
        } else {
            b.top = snapToGridY(grid, frame.top + FRAME_MARGIN);
        }
        b.height = snapToGridY(grid, frame.bottom - b.top - FRAME_MARGIN);
    }
    return b;
}

TFieldInFrame snapFrameToGrid(const TLayoutGrid& grid, const TBounds& frame, bool descriptionVisible)
{
    TFieldInFrame r;
    // The field is snapped first and the frame rebuilt around it, so the frame sits exactly its
    // margins outside a grid-aligned field.
    r.field.left = snapToGridX(grid, frame.left + FRAME_MARGIN);
    r.field.width = snapToGridX(grid, frame.width - 2 * FRAME_MARGIN);
    if (descriptionVisible) {
        r.descriptionTop = snapToGridY(grid, frame.top + FRAME_MARGIN);
        r.field.top = r.descriptionTop + grid.descriptionLineOffset;
        r.field.height = snapToGridY(grid, frame.height - grid.descriptionLineOffset - 2 * FRAME_MARGIN);
    } else {
        r.field.top = snapToGridY(grid, frame.top + FRAME_MARGIN);
        r.field.height = snapToGridY(grid, frame.height - 2 * FRAME_MARGIN);
        // Without the line, descriptionTop still gets the place one offset above the field.
        r.descriptionTop = r.field.top - grid.descriptionLineOffset;
    }
    r.frame = frameAroundField(grid, r.field, descriptionVisible);
    return r;
}

bool isFreeSpaceAtPoint(const std::vector<TBounds>& frames, double x, double y)
{
    // A point is taken only when it lies more than FRAME_MARGIN past a frame's left and top edges
    // and short of its right and bottom ends.
    const int32_t rx = roundHalfEven(x);
    const int32_t ry = roundHalfEven(y);
    const int32_t rx5 = roundHalfEven(x - FRAME_MARGIN);
    const int32_t ry5 = roundHalfEven(y - FRAME_MARGIN);
    return std::none_of(frames.begin(), frames.end(), [&](const TBounds& f) {
        return f.left < rx5 && f.left + f.width > rx && f.top < ry5 && f.top + f.height > ry;
    });
}

std::optional<TBounds> findInsertPlace(const TLayoutGrid& grid, const std::vector<TBounds>& frames, int32_t minWidth,
    int32_t minHeight)
{
    const double stepX = grid.gridStepX;
    const double stepY = grid.gridStepY;
    // A non-positive step would never end the scans.
    if (stepX <= 0 || stepY <= 0)
        return std::nullopt;
    const int32_t halfWidth = roundHalfEven(minWidth / 2.0);
    const int32_t halfHeight = roundHalfEven(minHeight / 2.0);
    const double endY = grid.fieldAreaTop + grid.fieldAreaHeight - minHeight + stepY;
    const double endX = grid.fieldAreaLeft + grid.fieldAreaWidth - minWidth + stepX;
    // Rows go top to bottom, each left to right; the first candidate whose test points are all
    // free wins.
    for (double y = grid.fieldAreaTop; y < endY; y += stepY) {
        const int32_t t = snapToGridY(grid, y);
        // Clearance beyond the minimum size: three steps down and two across while the coordinate
        // is below the minimum height or width, else six and four.
        const int32_t b = snapToGridY(grid, y + minHeight + (y < minHeight ? 3 : 6) * stepY);
        const int32_t cy = snapToGridY(grid, y + halfHeight);
        for (double x = grid.fieldAreaLeft; x < endX; x += stepX) {
            const int32_t l = snapToGridX(grid, x);
            const int32_t r = snapToGridX(grid, x + minWidth + (x < minWidth ? 2 : 4) * stepX);
            const int32_t cx = snapToGridX(grid, x + halfWidth);
            const std::pair<int32_t, int32_t> points[]
                = {{l, t}, {r, b}, {l, b}, {r, t}, {cx, cy}, {l, cy}, {r, cy}, {cx, t}, {cx, b}};
            const bool free = std::all_of(std::begin(points), std::end(points),
                [&](const auto& p) { return isFreeSpaceAtPoint(frames, p.first, p.second); });
            if (!free)
                continue;
            TBounds field;
            // The field starts two steps in and one description offset lower (three steps more in
            // later rows); its height gives up the offset so field and line fit in minHeight.
            field.left = x < minWidth ? snapToGridX(grid, x) : snapToGridX(grid, x + 2 * stepX);
            field.top = y < minHeight ? snapToGridY(grid, y + grid.descriptionLineOffset)
                                      : snapToGridY(grid, y + grid.descriptionLineOffset + 3 * stepY);
            field.width = minWidth;
            field.height = minHeight - grid.descriptionLineOffset;
            return field;
        }
    }
    return std::nullopt;
}

TFieldSplit splitFieldBounds(const TLayoutGrid& grid, const TBounds& field, bool descriptionVisible, int32_t minWidth,
    int32_t minHeight)
{
    TFieldSplit s;
    const double h
        = descriptionVisible ? field.height + grid.descriptionLineOffset + roundHalfEven(grid.gridStepY) : field.height;
    const double w = field.width;
    // One axis with room for two minimum fields is enough; a non-positive minimum would break the
    // ratio test.
    if ((h < 2.0 * minHeight && w < 2.0 * minWidth) || minWidth <= 0 || minHeight <= 0) {
        s.tooSmall = true;
        return s;
    }
    const double gapX = 3 * grid.gridStepX;
    const double gapY = 3 * grid.gridStepY;
    s.kept = field;
    s.added = field;
    // The +1 favours stacking: w 200, h 100, minimum 90 by 40 gives 3.5 against 2.2. With step 10
    // and no line, each half is 35 high, the second starting 65 below.
    if (h / minHeight + 1 > w / minWidth) {
        const int32_t above = descriptionVisible ? grid.descriptionLineOffset : 0;
        s.kept.height = roundHalfEven(field.height / 2.0 - (gapY + above) / 2);
        s.added.height = s.kept.height;
        s.added.top = field.top + s.kept.height + roundHalfEven(gapY) + above;
    } else {
        // Width 200, step 10: halves of 100 - 15 = 85, the second starting 115 to the right.
        s.kept.width = roundHalfEven(w / 2) - roundHalfEven(gapX / 2);
        s.added.width = s.kept.width;
        s.added.left = field.left + s.kept.width + roundHalfEven(gapX);
    }
    return s;
}

std::vector<std::pair<int, int>> renumberingSwaps(std::vector<TFieldOrderEntry> fields, bool& coordinatesWrong)
{
    // The entries are swapped along with the recorded pairs, so each pair refers to the numbering
    // after the pairs before it.
    coordinatesWrong = false;
    std::vector<std::pair<int, int>> swaps;
    const int n = int(fields.size());
    auto exchange = [&](int a, int b) {
        std::swap(fields[size_t(a)], fields[size_t(b)]);
        swaps.emplace_back(a + 1, b + 1);
    };
    // Hidden fields move behind the visible ones, so that the visible ones are numbered 1..m.
    for (bool swapped = true; swapped;) {
        swapped = false;
        int firstHidden = -1;
        // Each pass swaps the first hidden field with the next visible one and starts over: H V H
        // V becomes V H H V, then V V H H.
        for (int k = 0; k < n; ++k) {
            if (!fields[size_t(k)].visible) {
                if (firstHidden < 0)
                    firstHidden = k;
            } else if (firstHidden >= 0) {
                exchange(firstHidden, k);
                swapped = true;
                break;
            }
        }
    }
    // Then the visible ones follow the reading order.
    for (bool swapped = true; swapped && !coordinatesWrong;) {
        swapped = false;
        int previous = -1;
        int64_t previousKey = 0;
        for (int k = 0; k < n; ++k) {
            if (!fields[size_t(k)].visible)
                continue;
            // Hidden fields now trail, so the previous visible field is the neighbour: keys 30 10
            // 20 give (1,2) then (2,3).
            if (fields[size_t(k)].key < previousKey) {
                // A negative first key has nothing to swap with; ordering stops and the flag is
                // raised.
                if (previous < 0) {
                    coordinatesWrong = true;
                    break;
                }
                exchange(previous, k);
                swapped = true;
                break;
            }
            previous = k;
            previousKey = fields[size_t(k)].key;
        }
    }
    return swaps;
}
