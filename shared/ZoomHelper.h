#pragma once
// Every measure of the main window's layout, computed from the window's size: size class,
// notebook area, page grid, category bar, named control rectangles, font sizes and zoom.
#include <QRect>
#include <QStringView>
#include <cstdint>

constexpr int32_t LAYOUT_MARGIN = 30;   // M, the margin around the notebook
constexpr int32_t TOOL_BAR_HEIGHT = 72; // both tool bars together
constexpr int32_t GRID_CELLS = 200;     // grid steps across the notebook area

// The grid of the page area; everything here follows from the notebook area alone.
struct TLayoutGrid {
    double gridStepX = 0.0;
    double gridStepY = 0.0;
    int32_t descriptionLineOffset = 0; // from a description line's top to its field's top
    int32_t titleLineTop = 0;
    int32_t fieldAreaLeft = 0;
    int32_t fieldAreaWidth = 0;
    int32_t pageHeight = 0;
    int32_t titleLineHeight = 0;
    int32_t descriptionLineHeight = 0;
    int32_t fieldAreaTop = 0;
    int32_t fieldAreaHeight = 0;
};

struct TLayoutMetrics {
    // Inputs
    int32_t layoutClientWidth = 0;
    int32_t layoutClientHeight = 0;
    uint8_t sizeClass = 1;
    bool wideClient = false;
    bool toolBarsVisible = false; // as of the computation

    // Size-class constants
    int32_t tabSetHeight = 0;
    int32_t scrollBarHeight = 0;
    int32_t searchBoxTop = 0;
    int32_t searchBoxSize = 0;

    // Derived measures
    int32_t rightColumnWidth = 0;
    int32_t notebookAreaWidth = 0;
    int32_t notebookAreaHeight = 0;
    int32_t categoryButtonTop = 0;
    int32_t selectedCategoryButtonLeft = 0;
    int32_t categoryBarHeight = 0;
    int32_t categoryButtonHeight = 0;
    int32_t categoryButtonWidth = 0;
    int32_t categoryButtonGap = 0;
    int32_t categoryButtonLeft = 0;
    int32_t tabSetTop = 0;

    TLayoutGrid grid;

    // Fonts and zoom
    int32_t titleFontBase = 0;
    int32_t descriptionFontBase = 0;
    int32_t textFieldFontBase = 0;
    int32_t categoryFontBase = 0;
    double fontScaleForm = 0.0;
    double fontScaleScreen = 0.0;
    int32_t richEditZoom = 100; // percent
};

// The whole layout for a window: form height, client size, screen height and tool bars.
TLayoutMetrics computeMainWindowLayout(int32_t formHeight, int32_t clientWidth, int32_t clientHeight,
    int32_t screenHeight, bool toolBarsShown);

// The steps of the computation, in the order it runs them.
uint8_t setSizeClass(int32_t formHeight); // 0 above 750, 2 at 450 or less, else 1
void computeLayoutMetrics(TLayoutMetrics& m);
TLayoutGrid computeGrid(int32_t notebookAreaWidth, int32_t notebookAreaHeight);
void computeFontScale(TLayoutMetrics& m, int32_t formHeight, int32_t screenHeight);
int32_t computeZoomPercent(int32_t formHeight, int32_t screenHeight, uint8_t sizeClass);

// Grid snapping: v to the nearest grid line, at least one step; X also at most the area's width.
// A step of 0 (a window not sized yet) gives 0.
int32_t snapToLayoutGridX(const TLayoutGrid& grid, double v);
int32_t snapToLayoutGridY(const TLayoutGrid& grid, double v);

// Rectangle of a main-window control or of one of the extra keys; 100, 100, 100, 100 for a
// name that is not known.
QRect elementRect(const TLayoutMetrics& m, QStringView name);
QRect elementRectExtra(const TLayoutMetrics& m, QStringView key);

// Font size of an element group for the user's size choice (0 = automatic); 0 for an
// unknown name.
int32_t elementFontSize(const TLayoutMetrics& m, QStringView name, int32_t sizeChoice);

int32_t getTabStartMargin(const TLayoutMetrics& m);
int32_t getTabMarginLeft(const TLayoutMetrics& m);
int32_t getTabMarginRight(const TLayoutMetrics& m);

// The main window's layout of the moment, owned by the window: the measures its relayout computes
// and the font sizes its font relayout chooses from them. Pieces that read it take it by reference.
struct TWindowLayout {
    TLayoutMetrics metrics;
    int32_t titleFontSize = 0;
    int32_t descriptionFontSize = 0;
    int32_t textFieldFontSize = 0;
    int32_t categoryFontSize = 0;
};
