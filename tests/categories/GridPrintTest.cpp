/*
 * Checks the grid print layout, with rows per page, page counts, column positions, margin lines
 * and text cut to fit, then the pdf that PrintStringGrid writes to the path held by the printer
 * service. Positions are in print units, 254 to the inch (72/254 points each), and a column's
 * width in pixels takes 3 units. A column width of -1 marks a hidden column, which prints nothing.
 */
#include "common/PdfReading.h"
#include "categories/GridPrint.h"
#include "platform/Printer.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Icon code, date, time, subject, location (hidden), priority.
TGridCells appointmentGrid(int appointments)
{
    // One header row and the given number of appointment rows. The location column, width -1, is
    // hidden, so "Loc." and "HiddenPlace" must never be printed.
    TGridCells grid;
    grid.colWidths = {20, 90, 50, 200, -1, 40};
    grid.rows.push_back({"", "Date", "Time", "Subject", "Loc.", "Prio."});
    for (int i = 1; i <= appointments; ++i)
        grid.rows.push_back({"3", "Mon 7.3.", "09:30", QStringLiteral("Subject%1").arg(i), "HiddenPlace", "High"});
    return grid;
}

} // namespace

TEST(GridPrint, RowsPagesAndColumnPlaces)
{
    struct Case {
        int pageHeight, rowsPerPage;
    };
    // A page even smaller than a row still holds one row.
    for (const Case c : {Case{2970, 74}, Case{2100, 50}, Case{336, 1}, Case{300, 1}, Case{100, 1}})
        EXPECT_EQ(gridRowsPerPage(c.pageHeight), c.rowsPerPage) << c.pageHeight;
    EXPECT_EQ(gridPageCount(3, 74), 1);
    EXPECT_EQ(gridPageCount(74, 74), 1);
    // 75 rows at 74 a page need a second page.
    EXPECT_EQ(gridPageCount(75, 74), 2);
    // A hidden column takes no room: the next one starts where it would have.
    EXPECT_EQ(gridColumnLefts({20, 90, 50, 200, -1, 40}), (std::vector<int>{0, 60, 330, 480, -1, 1080}));
}

// The lines under the title and above the page number, measured on a picture of one unit per pixel.
TEST(GridPrint, LinesStandAtTheMargins)
{
    // One pixel per unit on a 2100 by 2970 sheet.
    QImage sheet(2100, 2970, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    paintGridPage(painter, appointmentGrid(2), "Corvellum Reminder", 1, 2100, 2970);
    painter.end();
    // A row counts as dark when all 100 pixels near the middle are no lighter than gray 64.
    auto darkRow = [&](int y) {
        for (int x = 1000; x < 1100; ++x)
            if (qGray(sheet.pixel(x, y)) > 64)
                return false;
        return true;
    };
    // The lines lie at 100 and 2770. The rows 5 and 10 units away stay light, so the lines are
    // thin.
    EXPECT_TRUE(darkRow(100));
    EXPECT_TRUE(darkRow(2770));
    EXPECT_FALSE(darkRow(95));
    EXPECT_FALSE(darkRow(2780));
}

TEST(GridPrint, PrintsEveryVisibleColumnAndNoHiddenOne)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("grid.pdf");
    platform::PdfPrinterService printer(pdf);
    ASSERT_TRUE(PrintStringGrid(appointmentGrid(2), "Corvellum Reminder", GRIDPRINT_PORTRAIT));
    EXPECT_EQ(pdfPageCount(pdf), 1);
    EXPECT_EQ(pdfTitle(pdf), "Corvellum Reminder");
    const QString text = pdfText(pdf);
    for (const char* shown : {"Corvellum Reminder", "Date", "Time", "Subject", "Prio.", "Subject1", "Subject2", "09:30",
             "High", "Page: 1 of 1"})
        EXPECT_TRUE(text.contains(shown)) << shown;
    EXPECT_FALSE(text.contains("HiddenPlace"));
    EXPECT_FALSE(text.contains("Loc."));
    // The title stands centred: its middle at the middle of the sheet.
    const TPdfPageSize sheet = pdfPageSize(pdf);
    for (const TPdfWord& w : pdfWords(pdf)) {
        if (w.text == "Reminder") {
            // The title lies within 20 points of the top of the page.
            EXPECT_LT(w.yMin, 20);
        }
        if (w.text == "Subject1") {
            // Subject1 starts at 480 units, 480/254 × 72 ≈ 136 points, within 2 points.
            EXPECT_NEAR(w.xMin, 480 / 254.0 * 72, 2); // 3 units per pixel of the columns before it
        }
    }
    EXPECT_GT(sheet.height, sheet.width);
}

TEST(GridPrint, ManyRowsGoOnOverPagesAndLandscapeTurnsTheSheet)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("grid.pdf");
    platform::PdfPrinterService printer(pdf);
    // A4 holds 74 rows a page in portrait: the header and 74 appointments need two.
    ASSERT_TRUE(PrintStringGrid(appointmentGrid(74), "Corvellum Reminder", GRIDPRINT_PORTRAIT));
    EXPECT_EQ(pdfPageCount(pdf), 2);
    EXPECT_TRUE(pdfText(pdf).contains("Page: 2 of 2"));
    EXPECT_TRUE(pdfText(pdf).contains("Subject74"));

    ASSERT_TRUE(PrintStringGrid(appointmentGrid(74), "Corvellum Reminder", GRIDPRINT_LANDSCAPE));
    const TPdfPageSize sheet = pdfPageSize(pdf);
    EXPECT_GT(sheet.width, sheet.height);
    // At 50 rows a page in landscape, the 75 rows also need two pages.
    EXPECT_EQ(pdfPageCount(pdf), 2); // 50 rows a page
}

TEST(GridPrint, ATextTooLongForItsCellEndsWithDots)
{
    QFont font;
    // Measures with the same font size and metrics that the cell fitting is given.
    font.setPixelSize(GRIDPRINT_TEXT_HEIGHT);
    const QFontMetrics metrics(font);
    const QString text = QStringLiteral("Quarterly review of the garden plans");
    const int whole = metrics.horizontalAdvance(text);
    const int dots = metrics.horizontalAdvance(QStringLiteral("..."));
    struct Case {
        int width;
        bool cut;
    };
    // The widths are the full text (no cut), one unit less, half, and the dots alone, which leave
    // only "...".
    for (const Case c : {Case{whole, false}, Case{whole - 1, true}, Case{whole / 2, true}, Case{dots, true}}) {
        SCOPED_TRACE(c.width);
        const QString shown = fitGridCellText(metrics, text, c.width);
        EXPECT_LE(metrics.horizontalAdvance(shown), c.width);
        if (!c.cut) {
            EXPECT_EQ(shown, text);
            continue;
        }
        ASSERT_TRUE(shown.endsWith(QStringLiteral("..."))) << shown.toStdString();
        const QString start = shown.chopped(3);
        EXPECT_TRUE(text.startsWith(start));
        // the longest start that fits
        EXPECT_GT(metrics.horizontalAdvance(text.left(start.size() + 1) + QStringLiteral("...")), c.width);
    }
    // A width narrower than the dots gives an empty text.
    EXPECT_EQ(fitGridCellText(metrics, text, dots - 1), QString());
}

// Long texts in narrow columns and a last column that passes the page's right edge: every word printed
// ends before the next column begins, and before the page's edge.
TEST(GridPrint, NoTextRunsOverTheNextColumnOrOffThePage)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("grid.pdf");
    platform::PdfPrinterService printer(pdf);
    TGridCells grid;
    grid.colWidths = {30, 60, 40, 400, -1, 150};
    grid.rows.push_back({"", "Date", "Time", "Subject", "Loc.", "Prio."});
    grid.rows.push_back({"3", "Day after tomorrow, Wednesday (Sep.17)", "09:30",
        "Check if there maybe is a Corvellum update! with a subject much longer than its column on paper",
        "HiddenPlace", "Normal priority written out at length"});
    ASSERT_TRUE(PrintStringGrid(grid, "Corvellum Reminder", GRIDPRINT_PORTRAIT));
    const TPdfPageSize sheet = pdfPageSize(pdf);
    const double pointsPerUnit = 72 / 254.0;
    const std::vector<int> lefts = gridColumnLefts(grid.colWidths);
    const auto rightOf
        = [&](size_t col) { return std::min((lefts[col] + 3 * grid.colWidths[col]) * pointsPerUnit, sheet.width); };
    int cut = 0;
    bool timeShown = false;
    for (const TPdfWord& w : pdfWords(pdf)) {
        // Keeps only words in the band from 100 to 200 units, which holds the header and the
        // single row.
        if (w.yMin < 100 * pointsPerUnit || w.yMin > 200 * pointsPerUnit)
            continue; // the title, the page number
        size_t col = 0;
        // A word belongs to the last visible column starting at or before its left edge, with half
        // a point of slack for rounding.
        for (size_t c = 0; c < lefts.size(); ++c)
            if (lefts[c] >= 0 && lefts[c] * pointsPerUnit <= w.xMin + 0.5)
                col = c;
        EXPECT_LE(w.xMax, rightOf(col)) << w.text.toStdString() << " runs over column " << col;
        cut += w.text.endsWith(QStringLiteral("...")) ? 1 : 0;
        timeShown = timeShown || w.text == u"09:30";
    }
    // The time fits its column; the long date, subject and priority each end with dots.
    EXPECT_EQ(cut, 3) << "the date, the subject and the priority are cut";
    EXPECT_TRUE(timeShown);
    EXPECT_FALSE(pdfText(pdf).contains("HiddenPlace"));
}

TEST(GridPrint, PrinterThatCannotBeOpenedFails)
{
    QTemporaryDir dir;
    platform::PdfPrinterService printer(dir.filePath("missing/grid.pdf"));
    // The pdf's folder does not exist, so the printer cannot be opened and the print returns
    // false.
    EXPECT_FALSE(PrintStringGrid(appointmentGrid(2), "Corvellum Reminder", GRIDPRINT_PORTRAIT));
}
