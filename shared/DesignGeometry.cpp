/*
 * Builds the pixel rectangles of a page's title line, fields and description lines from a page
 * design code. For a fixed design, TDesignMeasures derives the field area, column and row measures
 * from the layout grid once. placeFixedDesign then passes each field's rectangle to
 * TFixedDesignBuilder, which appends it to the layout. A freeform design instead converts each
 * used slot's stored relative rectangle to pixels of the notebook size, and pageDesignLayout picks
 * between the two paths by the code.
 */
#include "shared/DesignGeometry.h"

#include "shared/CoordinatesLibrary.h"
#include "shared/PageDesigns.h"

#include <algorithm>

namespace {

// The measures every fixed design is built from: the field area (L, T, W, H; right R,
// bottom B), column widths and positions, and the field heights of halves, thirds, quarters.
struct TDesignMeasures {
    // The grid is held by reference, so it must outlive the measures, as it does inside
    // fixedPageDesignLayout.
    const TLayoutGrid& g;
    int32_t L, T, W, H, R, B, DH;
    double gx, gy, w2, w3, h2, h3, h4;
    int32_t sw2, sw3;   // snapped column widths
    int32_t y1;         // top of a first-row field with a description line
    int32_t x2, x2s;    // right column of two: unsnapped and snapped left column
    int32_t x3, xm, wm; // right and middle column of three, middle width
    int32_t hA, hB, hC, hD, hE, hF;

    explicit TDesignMeasures(const TLayoutGrid& grid)
        : g(grid)
    {
        L = g.fieldAreaLeft;
        T = g.fieldAreaTop;
        W = g.fieldAreaWidth;
        H = g.fieldAreaHeight;
        R = L + W;
        B = T + H;
        DH = g.descriptionLineHeight;
        gx = g.gridStepX;
        gy = g.gridStepY;
        // Two columns share the width left after one gap of three grid steps; three columns share
        // what is left after two such gaps. With W 1000 and gx 10: w2 = 485 and w3 = 313.33.
        w2 = (W - 3 * gx) / 2;
        w3 = (W - 6 * gx) / 3;
        // Rows split the height the same way, with gaps of three vertical steps each.
        h2 = (H - 3 * gy) / 2;
        h3 = (H - 6 * gy) / 3;
        h4 = (H - 9 * gy) / 4;
        sw2 = snapX(w2);
        sw3 = snapX(w3);
        // First-row fields that show a description line start one line height plus one grid step
        // below the field area top, leaving room for that line above them.
        y1 = snapY(snapY(T + DH + gy));
        // x2 follows the unsnapped half width and x2s the snapped one, so designs that use x2s
        // measure the gap from the left column's actual right edge.
        x2 = snapX(L + w2 + 3 * gx);
        x2s = snapX(L + sw2 + 3 * gx);
        x3 = snapX(W - w3 + L);
        xm = snapX(L + w3 + 3 * gx);
        // The middle field keeps the same gap on both sides.
        wm = x3 - xm - (xm - (L + sw3));
        // hA, hB and hC are heights for a half, third and quarter row that starts at y1 with a
        // description line. hD and hE serve rows whose first field starts at T with its line
        // hidden. hF serves a field spanning two thirds.
        hA = snapY(h2 - 2 * gy - DH);
        hB = snapY(h3 - DH - 3 * gy);
        hC = snapY(h4 - DH - 3 * gy);
        hD = snapY(h2 + 3 * gy - DH);
        hE = snapY(h3 - DH + gy);
        hF = snapY(2 * h3 - DH + gy);
    }

    int32_t snapX(double v) const { return snapToLayoutGridX(g, v); }
    int32_t snapY(double v) const { return snapToLayoutGridY(g, v); }
    // Top of the field in the row below a field at top y with height h.
    int32_t next(int32_t y, int32_t h) const { return snapY(y + h + DH + 6 * gy); }
};

// The enum is backed by bool, so it assigns straight to descriptionVisible and tests as a
// condition.
enum TLine : bool { HIDDEN = false, SHOWN = true };

class TFixedDesignBuilder {
public:
    TFixedDesignBuilder(const TLayoutGrid& grid, TPageDesignLayout& layout)
        : grid_(grid)
        , layout_(layout)
    {
    }

    // Each call appends one visible field, so layout.fields follows the order of calls in
    // placeFixedDesign, not field numbers. The description rectangle is computed only when the
    // line is shown.
    void operator()(int32_t field, int32_t left, int32_t top, int32_t width, int32_t height, TLine line)
    {
        TFieldPlacement p;
        p.field = field;
        p.fieldVisible = true;
        p.fieldBounds = {left, top, width, height};
        p.descriptionVisible = line;
        if (line)
            p.descriptionBounds = descriptionLineBounds(grid_, p.fieldBounds);
        layout_.fields.push_back(p);
    }

private:
    const TLayoutGrid& grid_;
    TPageDesignLayout& layout_;
};

// Left-column fields use the snapped widths sw2 or sw3, right-column fields take R - x, and bottom
// fields run to B. The outer edges therefore land exactly on the field area whatever the snapping
// did.
void placeFixedDesign(const TDesignMeasures& d, uint8_t code, TFixedDesignBuilder& add)
{
    const int32_t L = d.L, T = d.T, W = d.W, R = d.R, B = d.B, y1 = d.y1;
    const int32_t x2 = d.x2, x2s = d.x2s, x3 = d.x3, xm = d.xm, wm = d.wm;
    const int32_t sw2 = d.sw2, sw3 = d.sw3;
    const int32_t hA = d.hA, hB = d.hB, hC = d.hC, hD = d.hD, hE = d.hE, hF = d.hF;
    int32_t yb = 0, yc = 0, yd = 0;

    switch (code) {
    case ONE_FIELD: add(1, L, T, W, d.H, HIDDEN); break;
    case TWO_FIELDS_HORIZONTAL:
        add(1, L, T, W, hD, HIDDEN);
        yb = d.next(T, hD);
        add(2, L, yb, W, B - yb, SHOWN);
        break;
    case TWO_FIELDS_VERTICAL:
        add(1, L, y1, sw2, B - y1, SHOWN);
        add(2, x2, y1, R - x2, B - y1, SHOWN);
        break;
    case THREE_FIELDS_VERTICAL:
        add(1, L, y1, sw3, B - y1, SHOWN);
        // Field 3 is added before field 2, here and in the other three-column rows, so fields[1]
        // holds field 3.
        add(3, x3, y1, R - x3, B - y1, SHOWN);
        add(2, xm, y1, wm, B - y1, SHOWN);
        break;
    case THREE_FIELDS_HORIZONTAL:
        add(1, L, T, W, hE, HIDDEN);
        yb = d.next(T, hE);
        add(2, L, yb, W, hE, SHOWN);
        yc = d.next(yb, hE);
        add(3, L, yc, W, B - yc, SHOWN);
        break;
    case THREE_FIELDS_BIG_LEFT:
        add(1, L, y1, sw2, B - y1, SHOWN);
        add(2, x2, y1, R - x2, hA, SHOWN);
        // Each row is chained from the row above, so changing one height shifts every field below
        // it.
        yb = d.next(y1, hA);
        add(3, x2, yb, R - x2, B - yb, SHOWN);
        break;
    case THREE_FIELDS_BIG_RIGHT:
        add(1, L, y1, sw2, hA, SHOWN);
        yb = d.next(y1, hA);
        add(2, L, yb, sw2, B - yb, SHOWN);
        add(3, x2, y1, R - x2, B - y1, SHOWN);
        break;
    case THREE_FIELDS_BIG_TOP:
        add(1, L, T, W, hD, HIDDEN);
        yb = d.next(T, hD);
        add(2, L, yb, sw2, B - yb, SHOWN);
        add(3, x2, yb, R - x2, B - yb, SHOWN);
        break;
    case THREE_FIELDS_BIG_BOTTOM:
        add(1, L, y1, sw2, hA, SHOWN);
        add(2, x2, y1, R - x2, hA, SHOWN);
        yb = d.next(y1, hA);
        add(3, L, yb, W, B - yb, SHOWN);
        break;
    case FOUR_FIELDS_SQUARES:
        add(1, L, y1, sw2, hA, SHOWN);
        add(2, x2, y1, R - x2, hA, SHOWN);
        yb = d.next(y1, hA);
        add(3, L, yb, sw2, B - yb, SHOWN);
        add(4, x2, yb, R - x2, B - yb, SHOWN);
        break;
    case FOUR_FIELDS_BIG_RIGHT:
        add(1, L, y1, sw2, hB, SHOWN);
        add(2, x2, y1, R - x2, B - y1, SHOWN);
        yb = d.next(y1, hB);
        add(3, L, yb, sw2, hB, SHOWN);
        yc = d.next(yb, hB);
        add(4, L, yc, sw2, B - yc, SHOWN);
        break;
    case FOUR_FIELDS_BIG_LEFT:
        add(1, L, y1, sw2, B - y1, SHOWN);
        add(2, x2s, y1, R - x2s, hB, SHOWN);
        yb = d.next(y1, hB);
        add(3, x2s, yb, R - x2s, hB, SHOWN);
        yc = d.next(yb, hB);
        add(4, x2s, yc, R - x2s, B - yc, SHOWN);
        break;
    case FOUR_FIELDS_THREE_TOP:
        add(1, L, y1, sw3, hA, SHOWN);
        add(3, x3, y1, R - x3, hA, SHOWN);
        add(2, xm, y1, wm, hA, SHOWN);
        yb = d.next(y1, hA);
        add(4, L, yb, W, B - yb, SHOWN);
        break;
    case FOUR_FIELDS_ONE_BIG_TOP:
        add(1, L, T, W, hD, HIDDEN);
        yb = d.next(T, hD);
        add(2, L, yb, sw3, B - yb, SHOWN);
        add(4, x3, yb, R - x3, B - yb, SHOWN);
        add(3, xm, yb, wm, B - yb, SHOWN);
        break;
    case FIVE_FIELDS_THREE_TOP:
        add(1, L, y1, sw3, hA, SHOWN);
        add(3, x3, y1, R - x3, hA, SHOWN);
        add(2, xm, y1, wm, hA, SHOWN);
        yb = d.next(y1, hA);
        add(4, L, yb, sw2, B - yb, SHOWN);
        add(5, x2, yb, R - x2, B - yb, SHOWN);
        break;
    case FIVE_FIELDS_TWO_TOP:
        add(1, L, y1, sw2, hA, SHOWN);
        add(2, x2, y1, R - x2, hA, SHOWN);
        yb = d.next(y1, hA);
        add(3, L, yb, sw3, B - yb, SHOWN);
        add(5, x3, yb, R - x3, B - yb, SHOWN);
        add(4, xm, yb, wm, B - yb, SHOWN);
        break;
    case FIVE_FIELDS_SQUARES_BIG_RIGHT:
        add(1, L, y1, sw3, hA, SHOWN);
        add(5, x3, y1, R - x3, B - y1, SHOWN);
        add(2, xm, y1, wm, hA, SHOWN);
        yb = d.next(y1, hA);
        add(3, L, yb, sw3, B - yb, SHOWN);
        add(4, xm, yb, sw3, B - yb, SHOWN);
        break;
    case FIVE_FIELDS_TWO_BIG_LEFT:
        add(1, L, y1, sw2, hA, SHOWN);
        add(2, x2s, y1, R - x2s, hB, SHOWN);
        // The right column is cut into thirds (hB) and the left into halves (hA). yb and yc are
        // chained from y1 separately, so the two columns' rows do not line up.
        yc = d.next(y1, hB);
        add(3, x2s, yc, R - x2s, hB, SHOWN);
        yb = d.next(y1, hA);
        add(4, L, yb, sw2, B - yb, SHOWN);
        yd = d.next(yc, hB);
        add(5, x2s, yd, R - x2s, B - yd, SHOWN);
        break;
    case FIVE_FIELDS_TWO_LEFT_TOP_BIG:
        // Field 1 takes two thirds (hF), so fields 4 and 5 below it share one bottom row starting
        // at yb.
        add(1, L, y1, sw2, hF, SHOWN);
        add(2, x2s, y1, R - x2s, hB, SHOWN);
        yc = d.next(y1, hB);
        add(3, x2s, yc, R - x2s, hB, SHOWN);
        yb = d.next(y1, hF);
        add(4, L, yb, sw2, B - yb, SHOWN);
        add(5, x2s, yb, R - x2s, B - yb, SHOWN);
        break;
    case FIVE_FIELDS_TWO_RIGHT_BOTTOM_BIG:
        add(1, L, y1, sw2, hB, SHOWN);
        add(2, x2, y1, R - x2, hB, SHOWN);
        yb = d.next(y1, hB);
        add(3, L, yb, sw2, hB, SHOWN);
        yc = d.next(yb, hB);
        add(4, L, yc, sw2, B - yc, SHOWN);
        // Field 5 starts at the second row and runs to B, spanning the height of fields 3 and 4.
        add(5, x2, yb, R - x2, B - yb, SHOWN);
        break;
    case FIVE_FIELDS_BIG_LEFT:
        add(1, L, y1, sw2, B - y1, SHOWN);
        add(2, x2, y1, R - x2, hC, SHOWN);
        yb = d.next(y1, hC);
        add(3, x2, yb, R - x2, hC, SHOWN);
        yc = d.next(yb, hC);
        add(4, x2, yc, R - x2, hC, SHOWN);
        yd = d.next(yc, hC);
        add(5, x2, yd, R - x2, B - yd, SHOWN);
        break;
    case SIX_FIELDS_TWO_COLUMNS:
        add(1, L, y1, sw2, hB, SHOWN);
        add(2, x2, y1, R - x2, hB, SHOWN);
        yb = d.next(y1, hB);
        add(3, L, yb, sw2, hB, SHOWN);
        add(4, x2, yb, R - x2, hB, SHOWN);
        yc = d.next(yb, hB);
        add(5, L, yc, sw2, B - yc, SHOWN);
        add(6, x2, yc, R - x2, B - yc, SHOWN);
        break;
    case SEVEN_FIELDS_WEEK:
        add(1, L, y1, sw3, hA, SHOWN);
        add(3, x3, y1, R - x3, hA, SHOWN);
        add(2, xm, y1, wm, hA, SHOWN);
        yb = d.next(y1, hA);
        add(4, L, yb, sw3, B - yb, SHOWN);
        add(5, xm, yb, wm, B - yb, SHOWN);
        // The right column of the lower row is split at quarter height hC into fields 6 and 7.
        add(6, x3, yb, R - x3, hC, SHOWN);
        yc = d.next(yb, hC);
        add(7, x3, yc, R - x3, B - yc, SHOWN);
        break;
    case NINE_FIELDS_THREE_COLUMNS:
        add(1, L, y1, sw3, hB, SHOWN);
        add(3, x3, y1, R - x3, hB, SHOWN);
        add(2, xm, y1, wm, hB, SHOWN);
        yb = d.next(y1, hB);
        add(4, L, yb, sw3, hB, SHOWN);
        add(5, xm, yb, wm, hB, SHOWN);
        add(6, x3, yb, R - x3, hB, SHOWN);
        yc = d.next(yb, hB);
        add(7, L, yc, sw3, B - yc, SHOWN);
        add(8, xm, yc, wm, B - yc, SHOWN);
        add(9, x3, yc, R - x3, B - yc, SHOWN);
        break;
    // A code with no case adds no fields.
    default: break;
    }
}

} // namespace

TBounds titleLineBounds(const TLayoutGrid& grid)
{
    // The title line spans the field area's width at its own top and height.
    return {grid.fieldAreaLeft, grid.titleLineTop, grid.fieldAreaWidth, grid.titleLineHeight};
}

TBounds descriptionLineBounds(const TLayoutGrid& grid, const TBounds& field)
{
    // The description line sits descriptionLineOffset above the field's top, with the field's left
    // and width.
    return {field.left, field.top - grid.descriptionLineOffset, field.width, grid.descriptionLineHeight};
}

TPageDesignLayout fixedPageDesignLayout(const TLayoutGrid& grid, uint8_t code)
{
    TPageDesignLayout layout;
    layout.title = titleLineBounds(grid);
    // A code that isFixedPageDesign rejects returns a layout holding only the title line, with no
    // fields and firstHiddenField not set here.
    if (!isFixedPageDesign(code))
        return layout;
    const TDesignMeasures measures(grid);
    TFixedDesignBuilder add(grid, layout);
    placeFixedDesign(measures, code, add);
    layout.firstHiddenField = getFieldNumberByPageDesign(code) + 1;
    return layout;
}

TPageDesignLayout freeformPageDesignLayout(const TLayoutGrid& grid, QSize notebookSize, const TPageLayout& page,
    int32_t existingFields)
{
    TPageDesignLayout layout;
    layout.title = titleLineBounds(grid);
    // The count is clamped to 0..MAX_FIELDS_PER_PAGE, so a negative count gives no fields and a
    // larger one stops at the maximum.
    const int32_t count = std::clamp(existingFields, 0, MAX_FIELDS_PER_PAGE);
    for (int32_t field = 1; field <= count; ++field) {
        const TFieldSlot& slot = page.slot(field);
        TFieldPlacement p;
        p.field = field;
        // Only a value of exactly 1 marks the slot as used. Other slots still get an entry with
        // just their number, so fields[i] always holds field i + 1.
        if (slot.fieldUsed == 1) {
            const TBounds relative{slot.fieldLeft, slot.fieldTop, slot.fieldWidth, slot.fieldHeight};
            p.fieldVisible = true;
            // Stored relative units become pixels of the notebook size with clamping. Width and
            // height are raised to at least a twentieth of that size before the far edges are
            // pulled inside.
            p.fieldBounds = relativeRectToPixels(relative, notebookSize, true);
            p.descriptionVisible = slot.descriptionVisible == 1;
            if (p.descriptionVisible)
                p.descriptionBounds = descriptionLineBounds(grid, p.fieldBounds);
        }
        layout.fields.push_back(p);
    }
    return layout;
}

TPageDesignLayout pageDesignLayout(const TLayoutGrid& grid, QSize notebookSize, const TPageLayout& page, uint8_t code,
    int32_t existingFields)
{
    // Every other code, known or not, goes to fixedPageDesignLayout, which then decides by
    // isFixedPageDesign.
    if (code == FREEFORM)
        return freeformPageDesignLayout(grid, notebookSize, page, existingFields);
    return fixedPageDesignLayout(grid, code);
}
