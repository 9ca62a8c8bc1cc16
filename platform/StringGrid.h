#pragma once
// A grid of text cells with fixed header rows, drawn by its owner. A column of width -1 is hidden (it takes
// no room and cannot be hit). The current row is -1 when no row is selected; rows are selected whole. Rows
// scroll below the fixed ones; columns wider than the view together scroll sideways.
#include <QAbstractScrollArea>
#include <QString>
#include <functional>
#include <vector>

class QPainter;

namespace platform {

class StringGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit StringGrid(QWidget* parent = nullptr);

    int colCount() const { return int(colWidths_.size()); }
    void setColCount(int count);
    // Cells of new rows are empty; cells of removed rows are gone.
    int rowCount() const { return int(cells_.size()); }
    void setRowCount(int count);
    int fixedRows() const { return fixedRows_; }
    void setFixedRows(int rows);

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);

    int colWidth(int col) const;
    void setColWidth(int col, int width);
    int defaultRowHeight() const { return defaultRowHeight_; }
    void setDefaultRowHeight(int height);
    int rowHeight(int row) const;
    void setRowHeight(int row, int height);
    int gridLineWidth() const { return gridLines_ ? 1 : 0; }
    bool gridLines() const { return gridLines_; }
    void setGridLines(bool on);
    // The user may drag the border of a visible column in the header.
    bool columnSizing() const { return columnSizing_; }
    void setColumnSizing(bool on) { columnSizing_ = on; }

    // The selected row: -1 or a row below the fixed rows. Out-of-range rows select nothing.
    int row() const { return row_; }
    void setRow(int row);
    // The top scrolled row.
    int topRow() const;

    // Width of a text measured with the grid's font, as a cell would be drawn.
    int textWidth(const QString& text) const;
    bool verticalScrollBarShown() const;
    // Viewport rectangle of a cell; empty for a hidden column or a row scrolled out of view.
    QRect cellRect(int col, int row) const;
    // Column and row at a viewport point; -1 beside the cells.
    int colAt(int x) const;
    int rowAt(int y) const;

    // Owner drawing: the painter is clipped to the cell and has the grid's font. Without it, cells draw
    // their text on the plain background.
    std::function<void(QPainter&, int col, int row, const QRect& rect, bool selected)> drawCell;
    // Events: a click that selected or hit a row, a double click, the mouse at viewport points and the wheel
    // (true when consumed). The grid answers only its arrow keys; the window's key table holds the rest.
    std::function<void()> onClick;
    std::function<void()> onDblClick;
    std::function<void(Qt::MouseButton, QPoint)> onMouseDown;
    std::function<void(Qt::MouseButton, QPoint)> onMouseUp;
    std::function<bool(int delta)> onMouseWheel;

    // A left click at a viewport point, as the user's press and release would give it.
    void clickAt(QPoint pos);

signals:
    void columnResized(int col);

protected:
    bool event(QEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int colLeft(int col) const; // from the first column's left edge, not scrolled
    int scrolledX() const;      // how far the columns are scrolled sideways
    int fixedHeight() const;
    int rowTop(int row) const;      // viewport y; scrolled rows above the view give a negative value
    int borderAt(QPoint pos) const; // the column whose right border lies under pos in a fixed row, else -1
    void updateScrollBar();
    void setScrollRanges(QSize view);
    // The viewport's size once the scroll area has placed its bars for the grid's size and contents.
    QSize viewSizeAfterResize() const;
    void selectAt(QPoint pos);
    void ensureRowVisible(int row);

    std::vector<int> colWidths_;
    std::vector<std::vector<QString>> cells_; // [row][col]
    std::vector<int> rowHeights_;             // 0: default height
    int fixedRows_ = 1;
    int defaultRowHeight_ = 24;
    bool gridLines_ = true;
    bool columnSizing_ = true;
    int row_ = -1;
    int sizingCol_ = -1;
    int sizingStartX_ = 0;
    int sizingStartWidth_ = 0;
};

} // namespace platform
