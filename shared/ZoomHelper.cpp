/*
 * Derives the main window's geometry from the form height, the client size, the screen height and
 * whether the tool bars show, then hands out rectangles and font sizes by control name.
 * computeMainWindowLayout fills a TLayoutMetrics in a fixed order. The size class comes first, as
 * every per-class table reads it, then the margins and areas, then the grid built on the notebook
 * area, then the font scales and the editor zoom. elementRect, elementRectExtra and
 * elementFontSize only read a finished TLayoutMetrics, looking the name up in constant tables of
 * rules.
 */
#include "shared/ZoomHelper.h"

#include "shared/CoordinatesLibrary.h"

#include <algorithm>
#include <array>

namespace {

// Per size class 0, 1, 2.
using TByClass = std::array<int32_t, 3>;
// Each table is indexed by the size class from setSizeClass: 0 for tall forms, 1 for medium ones,
// 2 for small ones.
constexpr TByClass tabSetHeights{38, 31, 31};
constexpr TByClass scrollBarHeights{14, 14, 12};
constexpr TByClass searchBoxTops{2, 1, 1};
constexpr TByClass searchBoxSizes{25, 23, 20};
// Only class 0 adds height: its ten pixels join the notebook area and push the tab set down.
constexpr TByClass extraHeights{10, 0, 0};
// Subtracted from the category buttons' top and added twice to the category bar. Class 0's -13
// moves the buttons 13 down and shortens the bar by 26, while class 2's 48 moves them up and
// lengthens the bar by 96.
constexpr TByClass buttonOffsets{-13, 16, 48};
constexpr TByClass barReserves{0, 15, 30};
constexpr TByClass titleFontBases{19, 17, 15};
constexpr TByClass descriptionFontBases{18, 16, 14};
constexpr int32_t TEXT_FIELD_FONT_BASE = 10;
constexpr int32_t CATEGORY_FONT_BASE = 12;

int32_t byClass(const TByClass& values, const TLayoutMetrics& m)
{
    // A size class above 2 reads the last entry.
    return values[std::min<size_t>(m.sizeClass, 2)];
}

double divideIfPositive(int32_t area)
{
    // An empty or negative area gives step 0, and snapToStep then returns 0 for every value.
    return area > 0 ? area / double(GRID_CELLS) : 0.0;
}

// Rounds v to a whole number of steps, never below one step and, when limitToArea is set, never
// above GRID_CELLS steps. Example with step 10.4: v 47 gives k 5 and then 52, while v 3 gives k 0,
// so 0 is raised to 10.
int32_t snapToStep(double v, double step, bool limitToArea)
{
    if (step == 0.0)
        return 0;
    const int32_t k = v == 0.0 ? 0 : roundHalfEven(v / step);
    int32_t result = roundHalfEven(k * step);
    result = std::max(result, roundHalfEven(step));
    if (limitToArea)
        result = std::min(result, roundHalfEven(GRID_CELLS * step));
    return result;
}

} // namespace

uint8_t setSizeClass(int32_t formHeight)
{
    // Example: 800 gives 0, 600 gives 1, and 450 itself already gives 2.
    if (formHeight > 750)
        return 0;
    if (formHeight <= 450)
        return 2;
    return 1;
}

// Needs sizeClass, the client size, wideClient and toolBarsVisible set beforehand. Later
// assignments read fields set earlier in this method, such as tabSetHeight and notebookAreaWidth,
// so the order of the steps matters.
void computeLayoutMetrics(TLayoutMetrics& m)
{
    constexpr int32_t M = LAYOUT_MARGIN;
    const int32_t e = byClass(extraHeights, m);
    const int32_t k = byClass(buttonOffsets, m);
    const int32_t r = byClass(barReserves, m);
    const int32_t toolBars = m.toolBarsVisible ? TOOL_BAR_HEIGHT : 0;
    const int32_t CH = m.layoutClientHeight;

    m.tabSetHeight = byClass(tabSetHeights, m);
    m.scrollBarHeight = byClass(scrollBarHeights, m);
    m.searchBoxTop = byClass(searchBoxTops, m);
    m.searchBoxSize = byClass(searchBoxSizes, m);

    m.rightColumnWidth = m.wideClient ? 150 : 100;
    const int32_t RC = m.rightColumnWidth;
    m.notebookAreaWidth = m.layoutClientWidth - 2 * M - RC;
    // The margins, scroll bar, tab set and tool bars are taken from the client height, and class 0
    // adds its 10 extra pixels.
    m.notebookAreaHeight = e + CH - M - m.scrollBarHeight - m.tabSetHeight - M - toolBars;
    m.categoryButtonTop = 3 * M - k;
    m.selectedCategoryButtonLeft = M + m.notebookAreaWidth + M / 2 - 6;
    // The tool bar height removed from notebookAreaHeight is added back here, so the category bar
    // keeps its height whether the tool bars show or not.
    m.categoryBarHeight = m.notebookAreaHeight - M - r + 2 * k + toolBars;
    const bool smallClass = m.sizeClass == 2;
    // Integer division leaves room for 25 buttons, or 23 in the small class. Example: a bar of 500
    // in class 1 gives buttons of 20 and gaps of 100/19 = 5, while in class 2 it gives 21 and
    // 105/35 = 3.
    m.categoryButtonHeight = m.categoryBarHeight / (smallClass ? 23 : 25);
    // Example: a right column of 150 gives 137, and one of 100 gives 92. The buttons start RC/10
    // right of the selected button's left.
    m.categoryButtonWidth = RC - RC / 10 + 2;
    m.categoryButtonGap = m.categoryButtonHeight * 5 / (smallClass ? 35 : 19);
    m.categoryButtonLeft = m.selectedCategoryButtonLeft + RC / 10;
    // The tab set ends one margin above the client bottom, shifted down by class 0's extra pixels,
    // and the scroll bar's rectangle sits right above it.
    m.tabSetTop = e + CH - M - m.tabSetHeight;
}

TLayoutGrid computeGrid(int32_t notebookAreaWidth, int32_t notebookAreaHeight)
{
    TLayoutGrid g;
    // Both steps must be set in g before any snapping below, since snapToLayoutGridX and
    // snapToLayoutGridY read them from g.
    g.gridStepX = divideIfPositive(notebookAreaWidth);
    g.gridStepY = divideIfPositive(notebookAreaHeight);
    const double gx = g.gridStepX;
    const double gy = g.gridStepY;
    // Line sizes are rounded multiples of the Y step: with gy 5, the title line starts at 5 and is
    // 50 high, and the description line lies 55 below with a height of 45.
    g.descriptionLineOffset = roundHalfEven(11 * gy);
    g.titleLineTop = roundHalfEven(gy);
    g.fieldAreaLeft = roundHalfEven(gx);
    // One X step stays free at each side before the width is snapped.
    g.fieldAreaWidth = snapToLayoutGridX(g, notebookAreaWidth - 2 * gx);
    g.pageHeight = snapToLayoutGridY(g, notebookAreaHeight - g.titleLineTop);
    g.titleLineHeight = roundHalfEven(10 * gy);
    g.descriptionLineHeight = roundHalfEven(9 * gy);
    // The field area starts four steps below the title line: with gy 5 that is 5 + 50 + 20 = 75,
    // already on the grid. pageHeight and fieldAreaTop must be known before fieldAreaHeight.
    g.fieldAreaTop = snapToLayoutGridY(g, g.titleLineTop + g.titleLineHeight + 4 * gy);
    g.fieldAreaHeight = snapToLayoutGridY(g, g.pageHeight - g.fieldAreaTop);
    return g;
}

void computeFontScale(TLayoutMetrics& m, int32_t formHeight, int32_t screenHeight)
{
    // The form height relative to 1024, rounded to two decimals: 768 gives 0.75, and 900 gives
    // 87.89, rounded to 88, hence 0.88.
    m.fontScaleForm = roundHalfEven(formHeight / 1024.0 * 100) / 100.0;
    m.fontScaleScreen = roundHalfEven(screenHeight / 1024.0 * 100) / 100.0;
    m.titleFontBase = byClass(titleFontBases, m);
    m.descriptionFontBase = byClass(descriptionFontBases, m);
    m.textFieldFontBase = TEXT_FIELD_FONT_BASE;
    m.categoryFontBase = CATEGORY_FONT_BASE;
}

int32_t computeZoomPercent(int32_t formHeight, int32_t screenHeight, uint8_t sizeClass)
{
    // Without a screen height there is nothing to scale against.
    if (screenHeight <= 0)
        return 100;
    // The zoom lies halfway between the form-to-screen percentage and 100: a form 600 high on a
    // 1000 screen gives 60 and then 80. In class 0 a zoom above 90 becomes 100, so 900 on 1000
    // gives 95, which is returned as 100.
    const int32_t p = roundHalfEven(double(formHeight) / screenHeight * 100);
    const int32_t zoom = 100 - roundHalfEven((100 - p) / 2.0);
    return (sizeClass == 0 && zoom > 90) ? 100 : zoom;
}

TLayoutMetrics computeMainWindowLayout(int32_t formHeight, int32_t clientWidth, int32_t clientHeight,
    int32_t screenHeight, bool toolBarsShown)
{
    TLayoutMetrics m;
    m.sizeClass = setSizeClass(formHeight);
    m.layoutClientWidth = clientWidth;
    m.layoutClientHeight = clientHeight;
    // Above 1270 the client counts as wide, which widens the right column from 100 to 150.
    m.wideClient = clientWidth > 1270;
    m.toolBarsVisible = toolBarsShown;
    computeLayoutMetrics(m);
    // The grid needs the notebook area from computeLayoutMetrics, and the font scale and zoom read
    // the size class, so these calls keep this order.
    m.grid = computeGrid(m.notebookAreaWidth, m.notebookAreaHeight);
    computeFontScale(m, formHeight, screenHeight);
    m.richEditZoom = computeZoomPercent(formHeight, screenHeight, m.sizeClass);
    return m;
}

int32_t snapToLayoutGridX(const TLayoutGrid& grid, double v)
{
    // Only horizontal values are capped at the grid's width in cells; vertical ones may exceed the
    // area.
    return snapToStep(v, grid.gridStepX, true);
}

int32_t snapToLayoutGridY(const TLayoutGrid& grid, double v)
{
    return snapToStep(v, grid.gridStepY, false);
}

namespace {

using TRectRule = TBounds (*)(const TLayoutMetrics&);
// Links a control name to the rule that places it; the tables below are searched by this name.
struct TNamedRect {
    const char16_t* name;
    TRectRule rule;
};

constexpr int32_t M = LAYOUT_MARGIN;

int32_t toolBarShift(const TLayoutMetrics& m)
{
    return m.toolBarsVisible ? TOOL_BAR_HEIGHT : 0;
}

int32_t searchBoxWidth(const TLayoutMetrics& m)
{
    return m.notebookAreaWidth / 10;
}

int32_t arrowLeft(const TLayoutMetrics& m)
{
    return m.categoryButtonWidth / 2 + m.categoryButtonLeft - 15;
}

// A movable panel's first place: the bottom right corner of the notebook area.
TBounds bottomRightPanel(const TLayoutMetrics& m, int32_t w, int32_t h)
{
    // The panel keeps 12 pixels from the notebook area's right edge and 5 from its bottom, moved
    // down by the tool bars when they show.
    return {m.notebookAreaWidth + M - w - 12, m.notebookAreaHeight + M - h - 5 + toolBarShift(m), w, h};
}

const TNamedRect controlRects[] = {
    {u"ntbNotebook",
        [](const TLayoutMetrics& m) -> TBounds {
            // The notebook fills the computed area, one margin in from the left and below the tool
            // bars.
            return {M, M + toolBarShift(m), m.notebookAreaWidth, m.notebookAreaHeight};
        }},
    {u"scbScrollBar",
        [](const TLayoutMetrics& m) -> TBounds {
            return {m.grid.fieldAreaLeft + M, m.tabSetTop - m.scrollBarHeight, m.grid.fieldAreaWidth,
                m.scrollBarHeight};
        }},
    {u"AdvTabSet",
        [](const TLayoutMetrics& m) -> TBounds {
            // The tab set fills the gap between the two 34-wide panels: it starts at M + 34 and
            // ends at the client width - M - rightColumnWidth - 34, where pnlDeleteTab begins.
            return {M + 34, m.tabSetTop, m.layoutClientWidth - 2 * M - m.rightColumnWidth - 68, m.tabSetHeight};
        }},
    {u"pnlNewTab",
        [](const TLayoutMetrics& m) -> TBounds {
            return {M, m.tabSetTop, 34, 38};
        }},
    {u"pnlDeleteTab",
        [](const TLayoutMetrics& m) -> TBounds {
            return {m.layoutClientWidth - M - m.rightColumnWidth - 34, m.tabSetTop, 34, 38};
        }},
    {u"edtSearchBox",
        [](const TLayoutMetrics& m) -> TBounds {
            // Counted from the right, the quit button ends at the right column, the start button
            // sits 2 pixels left of it, and the box sits 2 pixels left of that.
            return {m.layoutClientWidth - M - 2 * m.searchBoxSize - searchBoxWidth(m) - 4 - m.rightColumnWidth,
                m.searchBoxTop, searchBoxWidth(m), m.searchBoxSize};
        }},
    {u"JvPanelQuitSearch",
        [](const TLayoutMetrics& m) -> TBounds {
            return {m.layoutClientWidth - M - m.searchBoxSize - m.rightColumnWidth, m.searchBoxTop, m.searchBoxSize,
                m.searchBoxSize};
        }},
    {u"JvPanelStartSearch",
        [](const TLayoutMetrics& m) -> TBounds {
            return {m.layoutClientWidth - M - 2 * m.searchBoxSize - 2 - m.rightColumnWidth, m.searchBoxTop,
                m.searchBoxSize, m.searchBoxSize};
        }},
    {u"pnlMinimizeField",
        [](const TLayoutMetrics& m) -> TBounds {
            return {m.notebookAreaWidth - 65, m.grid.fieldAreaTop + M, 44, 44};
        }},
    {u"imgExitIcon",
        [](const TLayoutMetrics& m) -> TBounds {
            // The window icons are 19 square and 20 pixels apart, counted from the client's right
            // edge.
            return {m.layoutClientWidth - 22, 5, 19, 19};
        }},
    {u"imgMaximizeIcon",
        [](const TLayoutMetrics& m) -> TBounds {
            return {m.layoutClientWidth - 42, 5, 19, 19};
        }},
    {u"imgMinimizeIcon",
        [](const TLayoutMetrics& m) -> TBounds {
            return {m.layoutClientWidth - 62, 5, 19, 19};
        }},
    {u"pnlImageMainMenu",
        [](const TLayoutMetrics&) -> TBounds {
            return {5, 5, 18, 11};
        }},
    {u"cbtSaveButton",
        [](const TLayoutMetrics& m) -> TBounds {
            const int32_t w = m.rightColumnWidth - m.rightColumnWidth / 4;
            const int32_t h = m.categoryBarHeight / 35;
            const int32_t lift = m.sizeClass == 2 ? 8 : 17;
            // Three quarters of the right column wide, centred on the category buttons' middle and
            // lifted from the client bottom: with a column of 100 the button is 75 wide.
            return {m.categoryButtonWidth / 2 + m.categoryButtonLeft - w / 2, m.layoutClientHeight - h / 2 - lift, w,
                h};
        }},
    {u"imgSchriftzug",
        [](const TLayoutMetrics&) -> TBounds {
            return {50, 0, 150, 30};
        }},
    {u"pnlFreeform",
        [](const TLayoutMetrics& m) -> TBounds {
            // As high as both tool bars together (44 + 28) when they show, else 51.
            return {M, M, m.grid.fieldAreaWidth + 16, m.toolBarsVisible ? 72 : 51};
        }},
    {u"imgFreeformInsertField",
        [](const TLayoutMetrics&) -> TBounds {
            // The four freeform pictures are 101 wide at steps of 122. The label after them starts
            // at 489 and ends at fieldAreaWidth - 92, 10 pixels left of the OK and Cancel buttons.
            return {12, 1, 101, 47};
        }},
    {u"imgFreeformSplitField",
        [](const TLayoutMetrics&) -> TBounds {
            return {134, 1, 101, 47};
        }},
    {u"imgFreeformDeleteField",
        [](const TLayoutMetrics&) -> TBounds {
            return {256, 1, 101, 47};
        }},
    {u"imgFreeformToggleDescription",
        [](const TLayoutMetrics&) -> TBounds {
            return {378, 1, 101, 47};
        }},
    {u"xpbFreeformOkay",
        [](const TLayoutMetrics& m) -> TBounds {
            return {m.grid.fieldAreaWidth - 82, 2, 80, 21};
        }},
    {u"xpbFreeformCancel",
        [](const TLayoutMetrics& m) -> TBounds {
            return {m.grid.fieldAreaWidth - 82, 25, 80, 21};
        }},
    {u"sttFreeformLabel",
        [](const TLayoutMetrics& m) -> TBounds {
            return {489, 1, m.grid.fieldAreaWidth - 581, 46};
        }},
};

const TNamedRect extraRects[] = {
    {u"edtSearchBoxLEFT",
        [](const TLayoutMetrics& m) -> TBounds {
            // The LEFT variants place the search controls 100 past the left margin: the box, then
            // the start button, then the logo 2 pixels behind that.
            return {M + 100, m.searchBoxTop, searchBoxWidth(m), m.searchBoxSize};
        }},
    {u"JvPanelStartSearchLEFT",
        [](const TLayoutMetrics& m) -> TBounds {
            return {searchBoxWidth(m) + M + 100, m.searchBoxTop, m.searchBoxSize, m.searchBoxSize};
        }},
    {u"imgSchriftzugSEARCHBOX_LEFT",
        [](const TLayoutMetrics& m) -> TBounds {
            return {searchBoxWidth(m) + M + m.searchBoxSize + 102, 0, 150, 30};
        }},
    {u"imgArrowUp",
        [](const TLayoutMetrics& m) -> TBounds {
            const int32_t c = byClass({3, 2, 1}, m);
            // The 25-high up arrow sits just above the first category button, raised by a few more
            // pixels that depend on the size class.
            return {arrowLeft(m), m.categoryButtonTop - c - 25, 30, 25};
        }},
    {u"imgArrowDown",
        [](const TLayoutMetrics& m) -> TBounds {
            const int32_t c = byClass({3, 2, -1}, m);
            // Placed below the twentieth category button: 20 button heights and 19 gaps from the
            // first button's top, plus c, which in class 2 overlaps by one pixel.
            return {arrowLeft(m), m.categoryButtonTop + 20 * m.categoryButtonHeight + 19 * m.categoryButtonGap + c, 30,
                25};
        }},
    {u"tbrBigToolBar",
        [](const TLayoutMetrics& m) -> TBounds {
            // The big tool bar (44) and the small one (28) stack down from the margin, and
            // pnlMenuAufZu beside them spans both at 72 high.
            return {M, M, m.notebookAreaWidth - 6, 44};
        }},
    {u"tbrSmallToolBar",
        [](const TLayoutMetrics& m) -> TBounds {
            return {M, M + 44, m.notebookAreaWidth - 6, 28};
        }},
    {u"pnlMenuAufZu",
        [](const TLayoutMetrics& m) -> TBounds {
            return {M + m.notebookAreaWidth - 6, M, 12, 72};
        }},
    {u"pnlCalendarInit",
        [](const TLayoutMetrics& m) -> TBounds {
            // An eighth of the area's width and a fifth of its height, but never less than 120 by
            // 120.
            return bottomRightPanel(m, std::max(m.notebookAreaWidth / 8, 120), std::max(m.notebookAreaHeight / 5, 120));
        }},
    {u"pnlReminderInit",
        [](const TLayoutMetrics& m) -> TBounds {
            return bottomRightPanel(m, m.notebookAreaWidth / 3, m.notebookAreaHeight / 2);
        }},
    {u"PreviewDateInit",
        [](const TLayoutMetrics& m) -> TBounds {
            // Half the notebook width wide and centred on the client's middle, along the bottom 30
            // pixels.
            return {m.layoutClientWidth / 2 - m.notebookAreaWidth / 4, m.layoutClientHeight - 30,
                m.notebookAreaWidth / 2, 30};
        }},
};

// The first entry whose name matches exactly wins, and an unknown name gets a 100-pixel square at
// 100, 100.
template <size_t N> QRect lookUpRect(const TNamedRect (&table)[N], const TLayoutMetrics& m, QStringView name)
{
    for (const TNamedRect& entry : table) {
        if (name == QStringView(entry.name))
            return boundsToRect(entry.rule(m));
    }
    return boundsToRect({100, 100, 100, 100});
}

// Font size of a group: the choice plus an offset, else the automatic size of the size class.
struct TFontRule {
    const char16_t* name;
    int32_t choiceOffset; // < 0: the choice is ignored
    TByClass automatic;   // used when scaled is null
    int32_t (*scaled)(const TLayoutMetrics&);
};

int32_t scaledFromForm(const TLayoutMetrics& m, int32_t base)
{
    // Never below 5: a form scale of 0.75 with base 19 gives 14, while a very small form still
    // gets 5.
    return std::max(roundHalfEven(m.fontScaleForm * base), 5);
}

const TFontRule fontRules[] = {
    {u"TextField", 5, {},
        [](const TLayoutMetrics& m) {
            // Follows the screen rather than the form and stays within 8..11: a screen scale of
            // 1.2 gives 12, which is held to 11.
            return std::clamp(roundHalfEven(m.fontScaleScreen * m.textFieldFontBase), 8, 11);
        }},
    {u"Title", 5, {}, [](const TLayoutMetrics& m) { return scaledFromForm(m, m.titleFontBase); }},
    {u"Description", 5, {}, [](const TLayoutMetrics& m) { return scaledFromForm(m, m.descriptionFontBase); }},
    {u"AdvTabSet", 5, {11, 9, 7}, nullptr},
    {u"edtSearchBox", -1, {9, 7, 6}, nullptr},
    {u"Calendar", 5, {9, 7, 6}, nullptr},
    {u"CalendarButtons", 6, {10, 8, 7}, nullptr},
    {u"PreviewDate", 5, {10, 9, 8}, nullptr},
    {u"Reminder", 5, {9, 8, 7}, nullptr},
    {u"Category", 5, {}, [](const TLayoutMetrics& m) { return scaledFromForm(m, m.categoryFontBase); }},
};

} // namespace

QRect elementRect(const TLayoutMetrics& m, QStringView name)
{
    return lookUpRect(controlRects, m, name);
}

QRect elementRectExtra(const TLayoutMetrics& m, QStringView key)
{
    return lookUpRect(extraRects, m, key);
}

int32_t elementFontSize(const TLayoutMetrics& m, QStringView name, int32_t sizeChoice)
{
    for (const TFontRule& rule : fontRules) {
        if (name != QStringView(rule.name))
            continue;
        // A positive choice wins over the automatic size where the rule allows it: Title with
        // choice 10 gives 15, and CalendarButtons gives 16. edtSearchBox ignores any choice, and a
        // choice of 0 or less means automatic.
        if (rule.choiceOffset >= 0 && sizeChoice > 0)
            return sizeChoice + rule.choiceOffset;
        return rule.scaled ? rule.scaled(m) : byClass(rule.automatic, m);
    }
    // An unknown name gives 0.
    return 0;
}

int32_t getTabStartMargin(const TLayoutMetrics& m)
{
    return byClass({-5, -7, -8}, m);
}

int32_t getTabMarginLeft(const TLayoutMetrics& m)
{
    return byClass({20, 10, 3}, m);
}

int32_t getTabMarginRight(const TLayoutMetrics& m)
{
    // Four less than the left margin: 16, 6 and -1 for classes 0, 1 and 2.
    return getTabMarginLeft(m) - 4;
}
