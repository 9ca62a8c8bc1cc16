/*
 * Pins the main window layout that computeMainWindowLayout derives from form height, client width
 * and height, screen height and the tool bar flag. Each result is flattened into text: every
 * measure, every rectangle from elementRect and elementRectExtra, and every automatic font size.
 * These texts are compared with strings recorded for four windows that cover the three size
 * classes and both right column widths. Further tests check single rules on their own: size class
 * and column limits, the zoom percentage, chosen font sizes, the fallback rectangle, grid
 * snapping, and windows too small to lay out.
 */
#include "GeometryText.h"
#include "ZoomHelper.h"

#include <QString>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Writes every measure of the metrics and its grid as space-separated name=value pairs in a fixed
// order, so one comparison covers the whole struct and a failure shows which value moved. The cast
// makes the stream print sizeClass as a number; doubles use the stream's default six significant
// digits, which is why the recorded strings read 5.305 or 1.375.
std::string metricsText(const TLayoutMetrics& m)
{
    std::ostringstream s;
    const TLayoutGrid& g = m.grid;
    s << "sizeClass=" << int(m.sizeClass) << " tabSetHeight=" << m.tabSetHeight
      << " scrollBarHeight=" << m.scrollBarHeight << " searchBoxTop=" << m.searchBoxTop
      << " searchBoxSize=" << m.searchBoxSize << " rightColumnWidth=" << m.rightColumnWidth
      << " notebookAreaWidth=" << m.notebookAreaWidth << " notebookAreaHeight=" << m.notebookAreaHeight
      << " categoryButtonTop=" << m.categoryButtonTop << " selectedCategoryButtonLeft=" << m.selectedCategoryButtonLeft
      << " categoryBarHeight=" << m.categoryBarHeight << " categoryButtonHeight=" << m.categoryButtonHeight
      << " categoryButtonWidth=" << m.categoryButtonWidth << " categoryButtonGap=" << m.categoryButtonGap
      << " categoryButtonLeft=" << m.categoryButtonLeft << " tabSetTop=" << m.tabSetTop << " gridStepX=" << g.gridStepX
      << " gridStepY=" << g.gridStepY << " descriptionLineOffset=" << g.descriptionLineOffset
      << " titleLineTop=" << g.titleLineTop << " fieldAreaLeft=" << g.fieldAreaLeft
      << " fieldAreaWidth=" << g.fieldAreaWidth << " pageHeight=" << g.pageHeight
      << " titleLineHeight=" << g.titleLineHeight << " descriptionLineHeight=" << g.descriptionLineHeight
      << " fieldAreaTop=" << g.fieldAreaTop << " fieldAreaHeight=" << g.fieldAreaHeight
      << " fontScaleForm=" << m.fontScaleForm << " fontScaleScreen=" << m.fontScaleScreen
      << " richEditZoom=" << m.richEditZoom;
    return s.str();
}

// Names that only elementRect resolves; passing an extra key such as imgArrowUp there yields the
// fallback rectangle.
const char* const controlNames[] = {
    "ntbNotebook",
    "scbScrollBar",
    "AdvTabSet",
    "pnlNewTab",
    "pnlDeleteTab",
    "edtSearchBox",
    "JvPanelQuitSearch",
    "JvPanelStartSearch",
    "pnlMinimizeField",
    "imgExitIcon",
    "imgMaximizeIcon",
    "imgMinimizeIcon",
    "pnlImageMainMenu",
    "cbtSaveButton",
    "imgSchriftzug",
    "pnlFreeform",
    "imgFreeformInsertField",
    "imgFreeformSplitField",
    "imgFreeformDeleteField",
    "imgFreeformToggleDescription",
    "xpbFreeformOkay",
    "xpbFreeformCancel",
    "sttFreeformLabel",
};
// Names that only elementRectExtra resolves; a control name given to it also yields the fallback
// rectangle.
const char* const extraKeys[] = {
    "edtSearchBoxLEFT",
    "JvPanelStartSearchLEFT",
    "imgSchriftzugSEARCHBOX_LEFT",
    "imgArrowUp",
    "imgArrowDown",
    "tbrBigToolBar",
    "tbrSmallToolBar",
    "pnlMenuAufZu",
    "pnlCalendarInit",
    "pnlReminderInit",
    "PreviewDateInit",
};
// Elements whose automatic font size, asked for with choice 0, is recorded for each window.
const char* const fontNames[] = {
    "TextField",
    "Title",
    "Description",
    "AdvTabSet",
    "edtSearchBox",
    "Calendar",
    "CalendarButtons",
    "PreviewDate",
    "Reminder",
    "Category",
};

// Joins "name=rect" for each entry of a fixed name array, with single spaces between entries and
// none at the start; the array reference keeps N, so the loop walks exactly the listed names. The
// recorded strings show rectText as left,top,width,height: ntbNotebook=30,30,800,600 matches the
// notebook area of 800 by 600.
template <size_t N> std::string namedRectsText(const TLayoutMetrics& m, const char* const (&names)[N], bool extra)
{
    std::string text;
    for (const char* name : names) {
        const QString key = QString::fromLatin1(name);
        const QRect r = extra ? elementRectExtra(m, key) : elementRect(m, key);
        text += (text.empty() ? "" : " ") + std::string(name) + "=" + rectText(r);
    }
    return text;
}

// Joins the sizes the same way, always with choice 0, so each value depends on the metrics alone.
std::string automaticFontsText(const TLayoutMetrics& m)
{
    std::string text;
    for (const char* name : fontNames)
        text += (text.empty() ? "" : " ") + std::string(name) + "="
            + std::to_string(elementFontSize(m, QString::fromLatin1(name), 0));
    return text;
}

// One window: the five inputs to computeMainWindowLayout, the four expected dumps and the three
// expected tab margins.
struct TWindowCase {
    const char* what;
    int32_t formHeight, clientWidth, clientHeight, screenHeight;
    bool toolBars;
    const char* metrics;
    const char* controls;
    const char* extras;
    const char* fonts;
    int32_t tabStart, tabLeft, tabRight;
};

// In the recorded values the notebook is clientWidth less the right column and 60 (960 - 100 - 60
// = 800, 1400 - 150 - 60 = 1190), and both grid steps are the notebook area divided by 200 (800 /
// 200 = 4, 826 / 200 = 4.13). The tab set starts below the notebook and scroll bar (30 + 600 + 14
// = 644). The page is the notebook height less the rounded Y step (600 - 3 = 597), and
// fieldAreaTop plus fieldAreaHeight equals it (45 + 552).
const TWindowCase windows[] = {
    {"960 x 705, class 1", 705, 960, 705, 1080, false,
        "sizeClass=1 tabSetHeight=31 scrollBarHeight=14 searchBoxTop=1 searchBoxSize=23 rightColumnWidth=100 "
        "notebookAreaWidth=800 notebookAreaHeight=600 categoryButtonTop=74 selectedCategoryButtonLeft=839 "
        "categoryBarHeight=587 categoryButtonHeight=23 categoryButtonWidth=92 categoryButtonGap=6 "
        "categoryButtonLeft=849 tabSetTop=644 gridStepX=4 gridStepY=3 descriptionLineOffset=33 titleLineTop=3 "
        "fieldAreaLeft=4 fieldAreaWidth=792 pageHeight=597 titleLineHeight=30 descriptionLineHeight=27 "
        "fieldAreaTop=45 fieldAreaHeight=552 fontScaleForm=0.69 fontScaleScreen=1.05 richEditZoom=82",
        "ntbNotebook=30,30,800,600 scbScrollBar=34,630,792,14 AdvTabSet=64,644,732,31 pnlNewTab=30,644,34,38 "
        "pnlDeleteTab=796,644,34,38 edtSearchBox=700,1,80,23 JvPanelQuitSearch=807,1,23,23 "
        "JvPanelStartSearch=782,1,23,23 pnlMinimizeField=735,75,44,44 imgExitIcon=938,5,19,19 "
        "imgMaximizeIcon=918,5,19,19 imgMinimizeIcon=898,5,19,19 pnlImageMainMenu=5,5,18,11 "
        "cbtSaveButton=858,680,75,16 imgSchriftzug=50,0,150,30 pnlFreeform=30,30,808,51 "
        "imgFreeformInsertField=12,1,101,47 imgFreeformSplitField=134,1,101,47 imgFreeformDeleteField=256,1,101,47 "
        "imgFreeformToggleDescription=378,1,101,47 xpbFreeformOkay=710,2,80,21 xpbFreeformCancel=710,25,80,21 "
        "sttFreeformLabel=489,1,211,46",
        "edtSearchBoxLEFT=130,1,80,23 JvPanelStartSearchLEFT=210,1,23,23 imgSchriftzugSEARCHBOX_LEFT=235,0,150,30 "
        "imgArrowUp=880,47,30,25 imgArrowDown=880,650,30,25 tbrBigToolBar=30,30,794,44 tbrSmallToolBar=30,74,794,28 "
        "pnlMenuAufZu=824,30,12,72 pnlCalendarInit=698,505,120,120 pnlReminderInit=552,325,266,300 "
        "PreviewDateInit=280,675,400,30",
        "TextField=10 Title=12 Description=11 AdvTabSet=9 edtSearchBox=7 Calendar=7 CalendarButtons=8 "
        "PreviewDate=9 Reminder=8 Category=8",
        -7, 10, 6},
    {"class 0, wide, tool bars shown", 1000, 1400, 1000, 1200, true,
        "sizeClass=0 tabSetHeight=38 scrollBarHeight=14 searchBoxTop=2 searchBoxSize=25 rightColumnWidth=150 "
        "notebookAreaWidth=1190 notebookAreaHeight=826 categoryButtonTop=103 selectedCategoryButtonLeft=1229 "
        "categoryBarHeight=842 categoryButtonHeight=33 categoryButtonWidth=137 categoryButtonGap=8 "
        "categoryButtonLeft=1244 tabSetTop=942 gridStepX=5.95 gridStepY=4.13 descriptionLineOffset=45 "
        "titleLineTop=4 fieldAreaLeft=6 fieldAreaWidth=1178 pageHeight=822 titleLineHeight=41 "
        "descriptionLineHeight=37 fieldAreaTop=62 fieldAreaHeight=760 fontScaleForm=0.98 fontScaleScreen=1.17 "
        "richEditZoom=100",
        "ntbNotebook=30,102,1190,826 scbScrollBar=36,928,1178,14 AdvTabSet=64,942,1122,38 pnlNewTab=30,942,34,38 "
        "pnlDeleteTab=1186,942,34,38 edtSearchBox=1047,2,119,25 JvPanelQuitSearch=1195,2,25,25 "
        "JvPanelStartSearch=1168,2,25,25 pnlMinimizeField=1125,92,44,44 imgExitIcon=1378,5,19,19 "
        "imgMaximizeIcon=1358,5,19,19 imgMinimizeIcon=1338,5,19,19 pnlImageMainMenu=5,5,18,11 "
        "cbtSaveButton=1256,971,113,24 imgSchriftzug=50,0,150,30 pnlFreeform=30,30,1194,72 "
        "imgFreeformInsertField=12,1,101,47 imgFreeformSplitField=134,1,101,47 imgFreeformDeleteField=256,1,101,47 "
        "imgFreeformToggleDescription=378,1,101,47 xpbFreeformOkay=1096,2,80,21 xpbFreeformCancel=1096,25,80,21 "
        "sttFreeformLabel=489,1,597,46",
        "edtSearchBoxLEFT=130,2,119,25 JvPanelStartSearchLEFT=249,2,25,25 imgSchriftzugSEARCHBOX_LEFT=276,0,150,30 "
        "imgArrowUp=1297,75,30,25 imgArrowDown=1297,918,30,25 tbrBigToolBar=30,30,1184,44 "
        "tbrSmallToolBar=30,74,1184,28 pnlMenuAufZu=1214,30,12,72 pnlCalendarInit=1060,758,148,165 "
        "pnlReminderInit=812,510,396,413 PreviewDateInit=403,970,595,30",
        "TextField=11 Title=19 Description=18 AdvTabSet=11 edtSearchBox=9 Calendar=9 CalendarButtons=10 "
        "PreviewDate=10 Reminder=9 Category=12",
        -5, 20, 16},
    {"class 2, tool bars shown", 450, 700, 450, 768, true,
        "sizeClass=2 tabSetHeight=31 scrollBarHeight=12 searchBoxTop=1 searchBoxSize=20 rightColumnWidth=100 "
        "notebookAreaWidth=540 notebookAreaHeight=275 categoryButtonTop=42 selectedCategoryButtonLeft=579 "
        "categoryBarHeight=383 categoryButtonHeight=16 categoryButtonWidth=92 categoryButtonGap=2 "
        "categoryButtonLeft=589 tabSetTop=389 gridStepX=2.7 gridStepY=1.375 descriptionLineOffset=15 "
        "titleLineTop=1 fieldAreaLeft=3 fieldAreaWidth=535 pageHeight=274 titleLineHeight=14 "
        "descriptionLineHeight=12 fieldAreaTop=21 fieldAreaHeight=253 fontScaleForm=0.44 fontScaleScreen=0.75 "
        "richEditZoom=80",
        "ntbNotebook=30,102,540,275 scbScrollBar=33,377,535,12 AdvTabSet=64,389,472,31 pnlNewTab=30,389,34,38 "
        "pnlDeleteTab=536,389,34,38 edtSearchBox=472,1,54,20 JvPanelQuitSearch=550,1,20,20 "
        "JvPanelStartSearch=528,1,20,20 pnlMinimizeField=475,51,44,44 imgExitIcon=678,5,19,19 "
        "imgMaximizeIcon=658,5,19,19 imgMinimizeIcon=638,5,19,19 pnlImageMainMenu=5,5,18,11 "
        "cbtSaveButton=598,437,75,10 imgSchriftzug=50,0,150,30 pnlFreeform=30,30,551,72 "
        "imgFreeformInsertField=12,1,101,47 imgFreeformSplitField=134,1,101,47 imgFreeformDeleteField=256,1,101,47 "
        "imgFreeformToggleDescription=378,1,101,47 xpbFreeformOkay=453,2,80,21 xpbFreeformCancel=453,25,80,21 "
        "sttFreeformLabel=489,1,-46,46",
        "edtSearchBoxLEFT=130,1,54,20 JvPanelStartSearchLEFT=184,1,20,20 imgSchriftzugSEARCHBOX_LEFT=206,0,150,30 "
        "imgArrowUp=620,16,30,25 imgArrowDown=620,399,30,25 tbrBigToolBar=30,30,534,44 tbrSmallToolBar=30,74,534,28 "
        "pnlMenuAufZu=564,30,12,72 pnlCalendarInit=438,252,120,120 pnlReminderInit=378,235,180,137 "
        "PreviewDateInit=215,420,270,30",
        "TextField=8 Title=7 Description=6 AdvTabSet=7 edtSearchBox=6 Calendar=6 CalendarButtons=7 "
        "PreviewDate=8 Reminder=7 Category=5",
        -8, 3, -1},
    {"just above both limits", 751, 1271, 751, 1080, false,
        "sizeClass=0 tabSetHeight=38 scrollBarHeight=14 searchBoxTop=2 searchBoxSize=25 rightColumnWidth=150 "
        "notebookAreaWidth=1061 notebookAreaHeight=649 categoryButtonTop=103 selectedCategoryButtonLeft=1100 "
        "categoryBarHeight=593 categoryButtonHeight=23 categoryButtonWidth=137 categoryButtonGap=6 "
        "categoryButtonLeft=1115 tabSetTop=693 gridStepX=5.305 gridStepY=3.245 descriptionLineOffset=36 "
        "titleLineTop=3 fieldAreaLeft=5 fieldAreaWidth=1050 pageHeight=646 titleLineHeight=32 "
        "descriptionLineHeight=29 fieldAreaTop=49 fieldAreaHeight=597 fontScaleForm=0.73 fontScaleScreen=1.05 "
        "richEditZoom=85",
        "ntbNotebook=30,30,1061,649 scbScrollBar=35,679,1050,14 AdvTabSet=64,693,993,38 pnlNewTab=30,693,34,38 "
        "pnlDeleteTab=1057,693,34,38 edtSearchBox=931,2,106,25 JvPanelQuitSearch=1066,2,25,25 "
        "JvPanelStartSearch=1039,2,25,25 pnlMinimizeField=996,79,44,44 imgExitIcon=1249,5,19,19 "
        "imgMaximizeIcon=1229,5,19,19 imgMinimizeIcon=1209,5,19,19 pnlImageMainMenu=5,5,18,11 "
        "cbtSaveButton=1127,726,113,16 imgSchriftzug=50,0,150,30 pnlFreeform=30,30,1066,51 "
        "imgFreeformInsertField=12,1,101,47 imgFreeformSplitField=134,1,101,47 imgFreeformDeleteField=256,1,101,47 "
        "imgFreeformToggleDescription=378,1,101,47 xpbFreeformOkay=968,2,80,21 xpbFreeformCancel=968,25,80,21 "
        "sttFreeformLabel=489,1,469,46",
        "edtSearchBoxLEFT=130,2,106,25 JvPanelStartSearchLEFT=236,2,25,25 imgSchriftzugSEARCHBOX_LEFT=263,0,150,30 "
        "imgArrowUp=1168,75,30,25 imgArrowDown=1168,680,30,25 tbrBigToolBar=30,30,1055,44 "
        "tbrSmallToolBar=30,74,1055,28 pnlMenuAufZu=1085,30,12,72 pnlCalendarInit=947,545,132,129 "
        "pnlReminderInit=726,350,353,324 PreviewDateInit=370,721,530,30",
        "TextField=10 Title=14 Description=13 AdvTabSet=11 edtSearchBox=9 Calendar=9 CalendarButtons=10 "
        "PreviewDate=10 Reminder=9 Category=9",
        -5, 20, 16},
};

// SCOPED_TRACE adds the case label to every failure in the loop. The last window has a form height
// of 751 and a width of 1271, each one above the limits checked in the size class test.
TEST(LayoutMetrics, EveryMeasureRectangleAndFontForSeveralWindows)
{
    for (const TWindowCase& w : windows) {
        SCOPED_TRACE(w.what);
        const TLayoutMetrics m
            = computeMainWindowLayout(w.formHeight, w.clientWidth, w.clientHeight, w.screenHeight, w.toolBars);
        EXPECT_EQ(metricsText(m), w.metrics);
        EXPECT_EQ(namedRectsText(m, controlNames, false), w.controls);
        EXPECT_EQ(namedRectsText(m, extraKeys, true), w.extras);
        EXPECT_EQ(automaticFontsText(m), w.fonts);
        EXPECT_EQ(getTabStartMargin(m), w.tabStart);
        EXPECT_EQ(getTabMarginLeft(m), w.tabLeft);
        EXPECT_EQ(getTabMarginRight(m), w.tabRight);
    }
}

// Spot checks on the first window: the field area sits one X step in from each side (4 + 792 + 4 =
// 800).
TEST(LayoutMetrics, Window960x705OnA1080Screen)
{
    const TLayoutMetrics m = computeMainWindowLayout(705, 960, 705, 1080, false);
    const TLayoutGrid& g = m.grid;
    EXPECT_EQ(m.sizeClass, 1);
    EXPECT_EQ(m.notebookAreaWidth, 800);
    EXPECT_EQ(m.notebookAreaHeight, 600);
    EXPECT_EQ(g.gridStepX, 4.0);
    EXPECT_EQ(g.gridStepY, 3.0);
    EXPECT_EQ(g.titleLineTop, 3);
    EXPECT_EQ(g.titleLineHeight, 30);
    EXPECT_EQ(g.descriptionLineHeight, 27);
    EXPECT_EQ(g.descriptionLineOffset, 33);
    EXPECT_EQ(g.fieldAreaLeft, 4);
    EXPECT_EQ(g.fieldAreaTop, 45);
    EXPECT_EQ(g.fieldAreaWidth, 792);
    EXPECT_EQ(g.fieldAreaHeight, 552);
    EXPECT_EQ(m.richEditZoom, 82); // 17.5 rounds to the even 18
}

TEST(LayoutMetrics, SizeClassAndRightColumnLimits)
{
    // Form heights above 750 give class 0, heights from 451 to 750 give class 1, and heights of
    // 450 and below, down to 0, give class 2.
    const struct {
        int32_t formHeight;
        uint8_t sizeClass;
    } heights[] = {{1200, 0}, {751, 0}, {750, 1}, {451, 1}, {450, 2}, {0, 2}};
    for (const auto& h : heights)
        EXPECT_EQ(setSizeClass(h.formHeight), h.sizeClass) << h.formHeight;

    // The right column is 100 wide up to a client width of 1270 and 150 from 1271; only the width
    // differs between these two calls.
    EXPECT_EQ(computeMainWindowLayout(705, 1270, 705, 1080, false).rightColumnWidth, 100);
    EXPECT_EQ(computeMainWindowLayout(705, 1271, 705, 1080, false).rightColumnWidth, 150);
}

TEST(LayoutMetrics, ZoomFollowsTheFormsShareOfTheScreen)
{
    // For class 1 the recorded zooms fit 100 less half the gap between 100 and p, the form's
    // rounded share of the screen, with halves going to the even number. For example, 540 of 1080
    // gives p = 50 and a zoom of 75, while 2160 of 1080 gives p = 200 and a zoom of 150. Every
    // class 0 case listed here gives 100.
    const struct {
        int32_t formHeight, screenHeight;
        uint8_t sizeClass;
        int32_t zoom;
    } cases[] = {
        {900, 1080, 0, 100}, // p = 83, 8.5 rounds to 8: 92, raised in class 0
        {900, 1080, 1, 92}, {705, 1080, 1, 82}, {1080, 1080, 0, 100}, {540, 1080, 1, 75}, {2160, 1080, 0, 100},
        {2160, 1080, 1, 150}, {700, 0, 1, 100}, // no screen height known: no zoom
    };
    for (const auto& c : cases)
        EXPECT_EQ(computeZoomPercent(c.formHeight, c.screenHeight, c.sizeClass), c.zoom)
            << c.formHeight << " of " << c.screenHeight << " class " << int(c.sizeClass);
}

TEST(LayoutMetrics, FontSizeChoices)
{
    // A 705-high form on a 1200 screen, class 1. Choice 0 derives the size, while a nonzero choice
    // gives the choice plus 5 (4 gives 9).
    const TLayoutMetrics screen1200 = computeMainWindowLayout(705, 960, 705, 1200, false);
    EXPECT_EQ(elementFontSize(screen1200, u"TextField", 0), 11); // Round(11.7) = 12, at most 11
    EXPECT_EQ(elementFontSize(screen1200, u"TextField", 4), 9);
    // A form taller than its screen (300 on 200); here the automatic Title size falls below the
    // TextField size.
    const TLayoutMetrics tinyScreen = computeMainWindowLayout(300, 500, 300, 200, false);
    EXPECT_EQ(elementFontSize(tinyScreen, u"TextField", 0), 8);
    EXPECT_EQ(elementFontSize(tinyScreen, u"Title", 0), 5);

    // Every element except edtSearchBox maps a nonzero choice to the choice plus 5 (Title 10 gives
    // 15, PreviewDate 26 gives 31). Names match case-sensitively, so "title" gives 0 like an
    // unknown name, and an unknown name gives 0 even with choice 0.
    const struct {
        const char16_t* name;
        int32_t choice;
        int32_t size;
    } chosen[] = {
        {u"Title", 10, 15},
        {u"Description", 1, 6},
        {u"AdvTabSet", 3, 8},
        {u"Calendar", 2, 7},
        {u"CalendarButtons", 2, 8},
        {u"PreviewDate", 26, 31},
        {u"Reminder", 7, 12},
        {u"Category", 5, 10},
        {u"edtSearchBox", 20, 7}, // the choice does not count here
        {u"title", 3, 0},
        {u"Unknown", 3, 0},
        {u"Unknown", 0, 0},
    };
    for (const auto& c : chosen)
        EXPECT_EQ(elementFontSize(screen1200, c.name, c.choice), c.size)
            << QString::fromUtf16(c.name).toStdString() << " " << c.choice;
}

// Names must match exactly and each lookup knows only its own list; anything else gets
// 100,100,100,100 rather than an empty rectangle.
TEST(LayoutMetrics, UnknownNamesGiveTheFallbackRectangle)
{
    const TLayoutMetrics m = computeMainWindowLayout(705, 960, 705, 1080, false);
    EXPECT_EQ(rectText(elementRect(m, u"ntbnotebook")), "100,100,100,100");
    EXPECT_EQ(rectText(elementRect(m, u"imgArrowUp")), "100,100,100,100");
    EXPECT_EQ(rectText(elementRectExtra(m, u"ntbNotebook")), "100,100,100,100");
}

TEST(LayoutMetrics, GridSnapping)
{
    const TLayoutGrid g = computeMainWindowLayout(705, 960, 705, 1080, false).grid; // steps 4 and 3
    // Snapping divides by the step, rounds halves to the even number, takes at least one step and
    // multiplies back. For 790, X is 197.5 steps, which rounds to the even 198 and gives 792, just
    // under the cap; Y is 263.33 steps, rounded to 263, which gives 789.
    const struct {
        double v;
        int32_t x, y;
    } cases[] = {
        {0, 4, 3},                          // never 0: at least one step
        {-50, 4, 3}, {10, 8, 9},            // 2.5 steps -> 2; 3.33 steps -> 3
        {14, 16, 15},                       // 3.5 steps -> 4; 4.67 steps -> 5
        {790, 792, 789}, {5000, 800, 5001}, // X stops at the area's width, Y does not
    };
    for (const auto& c : cases) {
        EXPECT_EQ(snapToLayoutGridX(g, c.v), c.x) << c.v;
        EXPECT_EQ(snapToLayoutGridY(g, c.v), c.y) << c.v;
    }
}

TEST(LayoutMetrics, AWindowBelowItsMinimumGivesZerosInsteadOfDividingByZero)
{
    // By the subtraction seen in the recorded windows, this notebook would be 150 - 100 - 60 = -10
    // wide. Both steps become 0 and the field area is zero, and snapping then returns 0 instead of
    // the usual one-step minimum.
    const TLayoutMetrics m = computeMainWindowLayout(100, 150, 100, 1080, true);
    EXPECT_LE(m.notebookAreaWidth, 0);
    EXPECT_LE(m.notebookAreaHeight, 0);
    EXPECT_EQ(m.grid.gridStepX, 0.0);
    EXPECT_EQ(m.grid.gridStepY, 0.0);
    EXPECT_EQ(m.grid.fieldAreaWidth, 0);
    EXPECT_EQ(m.grid.fieldAreaTop, 0);
    EXPECT_EQ(m.grid.fieldAreaHeight, 0);
    EXPECT_EQ(snapToLayoutGridX(m.grid, 123), 0);
    EXPECT_EQ(snapToLayoutGridY(m.grid, 0), 0);

    // With every input at zero there is no field area, and with no screen height the zoom stays at
    // 100.
    const TLayoutMetrics unset = computeMainWindowLayout(0, 0, 0, 0, false);
    EXPECT_EQ(unset.grid.fieldAreaWidth, 0);
    EXPECT_EQ(unset.richEditZoom, 100);
}

TEST(LayoutMetrics, HidingTheToolBarsGivesTheirHeightToTheNotebook)
{
    // The same window with and without tool bars, so every difference below comes from the flag
    // alone.
    const TLayoutMetrics shown = computeMainWindowLayout(705, 960, 705, 1080, true);
    const TLayoutMetrics hidden = computeMainWindowLayout(705, 960, 705, 1080, false);
    EXPECT_EQ(hidden.notebookAreaHeight, shown.notebookAreaHeight + TOOL_BAR_HEIGHT);
    EXPECT_EQ(elementRect(shown, u"ntbNotebook").y(), elementRect(hidden, u"ntbNotebook").y() + TOOL_BAR_HEIGHT);
    EXPECT_GT(hidden.grid.gridStepY, shown.grid.gridStepY);
    EXPECT_GT(hidden.grid.fieldAreaHeight, shown.grid.fieldAreaHeight);
    EXPECT_GT(hidden.grid.titleLineHeight, shown.grid.titleLineHeight);
    // The category bar keeps its height: it runs beside the tool bars.
    EXPECT_EQ(hidden.categoryBarHeight, shown.categoryBarHeight);
}

TEST(LayoutMetrics, TheWholeLayoutFollowsTheToolBarFlag)
{
    // 600 - 528 = 72, which is also how far the tool bars push the notebook down, to y 102; the
    // free-form panel is 72 high here and 51 without tool bars. Reusing m shows that a fresh call
    // with false gives the first recorded window again: one X step of 4 and a right tab margin of
    // 6.
    TLayoutMetrics m = computeMainWindowLayout(705, 960, 705, 1080, true);
    EXPECT_EQ(m.notebookAreaHeight, 528);
    EXPECT_EQ(rectText(elementRect(m, u"ntbNotebook")), "30,102,800,528");
    EXPECT_EQ(elementRect(m, u"pnlFreeform").height(), 72);
    m = computeMainWindowLayout(705, 960, 705, 1080, false);
    EXPECT_EQ(m.notebookAreaHeight, 600);
    EXPECT_EQ(snapToLayoutGridX(m.grid, 0), 4);
    EXPECT_EQ(getTabMarginRight(m), 6);
}

} // namespace
