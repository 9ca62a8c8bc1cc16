#pragma once
// The appointment grid on paper: a paged table in units of 0.1 mm, portrait or landscape, with the title
// above, a line under it and one above the page number. No widgets here: the grid arrives as its texts.
#include <QString>
#include <QStringList>
#include <vector>

class QFontMetrics;
class QPainter;

// The cells of a grid, header row first; a column of negative width is hidden.
struct TGridCells {
    std::vector<int> colWidths; // screen pixels
    std::vector<QStringList> rows;
};

// Page sizes and rows in 0.1 mm.
inline constexpr int GRIDPRINT_TOP_MARGIN = 100;
inline constexpr int GRIDPRINT_BOTTOM_MARGIN = 200;
inline constexpr int GRIDPRINT_ROW_HEIGHT = 36;
inline constexpr int GRIDPRINT_TITLE_HEIGHT = 48;
inline constexpr int GRIDPRINT_TEXT_HEIGHT = 36;
inline constexpr int GRIDPRINT_PEN_WIDTH = 5;

// At least one row per page, however short the page.
int gridRowsPerPage(int pageHeight);
int gridPageCount(int rowCount, int rowsPerPage);
// The left edge of each column in 0.1 mm (3 units per screen pixel); -1 for a hidden column, which takes no
// room.
std::vector<int> gridColumnLefts(const std::vector<int>& colWidths);

// The text as a cell of that width shows it: whole when it fits, else its start with "..." (empty when
// not even the dots fit).
QString fitGridCellText(const QFontMetrics& metrics, const QString& text, int width);

// Paints page (from 1) of the table on a painter whose units are 0.1 mm with y down from the page's top.
void paintGridPage(QPainter& painter, const TGridCells& grid, const QString& title, int page, int pageWidth,
    int pageHeight);

enum : int { GRIDPRINT_PORTRAIT = 0, GRIDPRINT_LANDSCAPE = 1 };
// The whole job on a printer of the printer seam; false when the printer could not be opened or failed.
bool PrintStringGrid(const TGridCells& grid, const QString& title, int orientation);
