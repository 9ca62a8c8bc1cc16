/*
 * Prints a table of strings on paper, one unit being 0.1 mm. PrintStringGrid opens a printer
 * through the platform layer, measures the paper in whole millimetres, scales the painter to that
 * unit and calls paintGridPage once per page. paintGridPage works out the rows per page and the
 * page count from the same page height, so its "Page: n of m" agrees with the loop that calls it.
 * It places columns with gridColumnLefts and shortens each cell with fitGridCellText so that no
 * text runs into the next column.
 */
#include "categories/GridPrint.h"

#include "platform/Printer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

int gridRowsPerPage(int pageHeight)
{
    // Example: an A4 portrait page of 2970 units gives (2970 - 100 - 200) / 36 = 74 rows. On a
    // page no taller than the two margins the division gives zero or less, and max keeps one row.
    return std::max(1, (pageHeight - GRIDPRINT_TOP_MARGIN - GRIDPRINT_BOTTOM_MARGIN) / GRIDPRINT_ROW_HEIGHT);
}

int gridPageCount(int rowCount, int rowsPerPage)
{
    // Division rounded up: 150 rows at 74 a page give (150 + 73) / 74 = 3 pages. No rows give 0
    // pages, so nothing is printed; the test keeps a zero divisor out.
    return rowsPerPage <= 0 ? 0 : (rowCount + rowsPerPage - 1) / rowsPerPage;
}

std::vector<int> gridColumnLefts(const std::vector<int>& colWidths)
{
    std::vector<int> lefts;
    int x = 0;
    // Widths {10, -1, 20} give lefts {0, -1, 30}: a hidden column leaves x where it is.
    for (int width : colWidths) {
        if (width < 0) {
            lefts.push_back(-1);
            continue;
        }
        lefts.push_back(x);
        x += 3 * width;
    }
    return lefts;
}

namespace {

void setFontHeight(QPainter& painter, int height)
{
    // The painter hands out a copy of its font, so the changed copy must be set back.
    QFont font = painter.font();
    font.setPixelSize(height);
    painter.setFont(font);
}

// Text whose top stands at y.
void textAt(QPainter& painter, int x, int y, const QString& text)
{
    // drawText places the baseline at its y, so the ascent is added to bring the text's top to y.
    painter.drawText(x, y + QFontMetrics(painter.font()).ascent(), text);
}

// Room kept between a cell's text and the next column, in 0.1 mm.
constexpr int CELL_GAP = 10;

void centredAt(QPainter& painter, int pageWidth, int y, const QString& text)
{
    // Left edge is half the page width less half the text's width.
    textAt(painter, pageWidth / 2 - QFontMetrics(painter.font()).horizontalAdvance(text) / 2, y, text);
}

} // namespace

QString fitGridCellText(const QFontMetrics& metrics, const QString& text, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    // The longest start that fits with the dots, found by halving.
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        // Rounding up makes every step progress: with low 0 and high 1, middle is 1, not 0.
        // Lengths up to low fit with the dots and lengths above high do not.
        const qsizetype middle = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(middle) + dots) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    // Not even one character fits with the dots; an empty result makes paintGridPage draw nothing.
    if (low == 0)
        return metrics.horizontalAdvance(dots) <= width ? dots : QString();
    return text.left(low) + dots;
}

void paintGridPage(QPainter& painter, const TGridCells& grid, const QString& title, int page, int pageWidth,
    int pageHeight)
{
    const int rowsPerPage = gridRowsPerPage(pageHeight);
    const int pages = gridPageCount(int(grid.rows.size()), rowsPerPage);
    painter.setPen(QPen(Qt::black, GRIDPRINT_PEN_WIDTH));
    setFontHeight(painter, GRIDPRINT_TITLE_HEIGHT);
    // The title's top stands 2 mm below the page's top, above the line at the top margin.
    centredAt(painter, pageWidth, 20, title);
    painter.drawLine(0, GRIDPRINT_TOP_MARGIN, pageWidth, GRIDPRINT_TOP_MARGIN);
    painter.drawLine(0, pageHeight - GRIDPRINT_BOTTOM_MARGIN, pageWidth, pageHeight - GRIDPRINT_BOTTOM_MARGIN);
    setFontHeight(painter, GRIDPRINT_TEXT_HEIGHT);
    // The page number goes 16 mm above the bottom, under the line drawn at 20 mm.
    centredAt(painter, pageWidth, pageHeight - 160, QStringLiteral("Page: %1 of %2").arg(page).arg(pages));

    const std::vector<int> lefts = gridColumnLefts(grid.colWidths);
    const QFontMetrics metrics(painter.font());
    // The first row starts 1 mm below the top line.
    int y = 110;
    // Page 2 at 74 rows a page takes rows 74 to 147, the last page fewer.
    const int first = (page - 1) * rowsPerPage;
    const int last = std::min(int(grid.rows.size()), page * rowsPerPage);
    for (int row = first; row < last; ++row) {
        const QStringList& cells = grid.rows[size_t(row)];
        // Cells beyond the widths are not printed, and a short row leaves its later columns blank.
        for (size_t col = 0; col < lefts.size() && col < size_t(cells.size()); ++col) {
            if (lefts[col] < 0)
                continue;
            // Each text within its own column and the page.
            const int right = std::min(lefts[col] + 3 * grid.colWidths[col], pageWidth);
            const QString text = fitGridCellText(metrics, cells[qsizetype(col)], right - lefts[col] - CELL_GAP);
            if (!text.isEmpty())
                textAt(painter, lefts[col], y, text);
        }
        y += GRIDPRINT_ROW_HEIGHT;
    }
}

bool PrintStringGrid(const TGridCells& grid, const QString& title, int orientation)
{
    const std::unique_ptr<QPrinter> printer = platform::createPrinter();
    printer->setPageOrientation(orientation == GRIDPRINT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer->setDocName(title);
    QPainter painter;
    if (!platform::beginPrinting(painter, *printer))
        return false;
    // The page in whole millimetres, in 0.1 mm units.
    const QSizeF paper = printer->paperRect(QPrinter::DevicePixel).size();
    // A reported resolution of zero would divide by zero; 1 is used instead.
    const double resolution = std::max(1, printer->resolution());
    // Device pixels over resolution give inches, times 25.4 millimetres, cut to a whole
    // millimetre, times 10. Example: 4800 pixels at 600 dpi are 203.2 mm, so 2030 units.
    const int pageWidth = int(paper.width() / resolution * 25.4) * 10;
    const int pageHeight = int(paper.height() / resolution * 25.4) * 10;
    // 254 units an inch makes one unit 0.1 mm; at 600 dpi it spans about 2.36 device pixels.
    painter.scale(resolution / 254.0, resolution / 254.0);
    const int pages = gridPageCount(int(grid.rows.size()), gridRowsPerPage(pageHeight));
    for (int page = 1; page <= pages; ++page) {
        // Each page after the first needs a new sheet first; if that fails, the job stops with
        // false.
        if (page > 1 && !printer->newPage())
            return false;
        paintGridPage(painter, grid, title, page, pageWidth, pageHeight);
    }
    // True only when the painter closed and the printer reports no error.
    return painter.end() && printer->printerState() != QPrinter::Error;
}
