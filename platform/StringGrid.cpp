/*
 * Implements a scrollable grid of text cells on a QAbstractScrollArea. Cells are kept row by row,
 * each column has a pixel width where -1 hides it, and each row has a height where 0 means the
 * default. Vertical scrolling moves by whole rows: the vertical bar's value is the number of rows
 * scrolled away below the fixed rows, so topRow() is fixedRows_ plus that value. Horizontal
 * scrolling moves by pixels. The helpers colLeft, rowTop, cellRect, colAt, rowAt and borderAt turn
 * viewport points into cells and cells into viewport points, and painting, hit testing and column
 * dragging all go through them. Each setter that changes sizes recomputes the scroll ranges and
 * repaints, and Resize events recompute the ranges before the scroll area places its bars.
 */
#include "platform/StringGrid.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace platform {

namespace {
    constexpr int SIZING_GRIP = 3; // pixels either side of a column border that start a drag
    // A dragged column stops at this width, so a drag never reaches 0 or the hidden width -1.
    constexpr int MIN_DRAGGED_WIDTH = 1;
} // namespace

StringGrid::StringGrid(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    // Tracking lets mouseMoveEvent run with no button held, so the split cursor can follow column
    // borders.
    viewport()->setMouseTracking(true);
    // Columns are set before rows, so the new rows get one cell per column.
    setColCount(5);
    setRowCount(5);
}

void StringGrid::setColCount(int count)
{
    count = std::max(count, 0);
    // New columns start 64 pixels wide; shrinking drops the last widths and each row's trailing
    // cells.
    colWidths_.resize(size_t(count), 64);
    for (auto& r : cells_)
        r.resize(size_t(count));
    updateScrollBar();
    viewport()->update();
}

void StringGrid::setRowCount(int count)
{
    count = std::max(count, 0);
    // Added rows get empty cells, one per current column, and height 0, which means they follow
    // the default height.
    cells_.resize(size_t(count), std::vector<QString>(colWidths_.size()));
    rowHeights_.resize(size_t(count), 0);
    if (row_ >= count)
        row_ = -1;
    updateScrollBar();
    viewport()->update();
}

void StringGrid::setFixedRows(int rows)
{
    fixedRows_ = std::clamp(rows, 0, rowCount());
    // Only rows below the fixed rows can be selected, so a selection that the new header swallows
    // is dropped.
    if (row_ >= 0 && row_ < fixedRows_)
        row_ = -1;
    updateScrollBar();
    viewport()->update();
}

QString StringGrid::cell(int col, int row) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= colCount())
        return {};
    return cells_[size_t(row)][size_t(col)];
}

void StringGrid::setCell(int col, int row, const QString& text)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= colCount())
        return;
    cells_[size_t(row)][size_t(col)] = text;
    viewport()->update();
}

int StringGrid::colWidth(int col) const
{
    return col >= 0 && col < colCount() ? colWidths_[size_t(col)] : 0;
}

void StringGrid::setColWidth(int col, int width)
{
    if (col < 0 || col >= colCount())
        return;
    // Any width below -1 is stored as -1, which hides the column; width 0 keeps it visible, still
    // with its grid line.
    colWidths_[size_t(col)] = std::max(width, -1);
    updateScrollBar();
    viewport()->update();
}

void StringGrid::setDefaultRowHeight(int height)
{
    defaultRowHeight_ = std::max(height, 1);
    updateScrollBar();
    viewport()->update();
}

int StringGrid::rowHeight(int row) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    const int h = rowHeights_[size_t(row)];
    return h > 0 ? h : defaultRowHeight_;
}

void StringGrid::setRowHeight(int row, int height)
{
    if (row < 0 || row >= rowCount())
        return;
    // Stored as at least 1, so after this call the row no longer follows the default height; only
    // rows never set keep 0.
    rowHeights_[size_t(row)] = std::max(height, 1);
    updateScrollBar();
    viewport()->update();
}

void StringGrid::setGridLines(bool on)
{
    gridLines_ = on;
    updateScrollBar();
    viewport()->update();
}

void StringGrid::setRow(int row)
{
    // Example: with one fixed row, setRow(0) and setRow(rowCount()) both leave no row selected.
    row_ = row >= fixedRows_ && row < rowCount() ? row : -1;
    if (row_ >= 0)
        ensureRowVisible(row_);
    viewport()->update();
}

int StringGrid::topRow() const
{
    // Example: one fixed row and a bar value of 3 give top row 4.
    return fixedRows_ + verticalScrollBar()->value();
}

int StringGrid::textWidth(const QString& text) const
{
    return QFontMetrics(font()).horizontalAdvance(text);
}

bool StringGrid::verticalScrollBarShown() const
{
    // Judged by the range rather than by the widget's visibility: a maximum above 0 means at least
    // one row must scroll away.
    return verticalScrollBar()->maximum() > 0;
}

int StringGrid::scrolledX() const
{
    return horizontalScrollBar()->value();
}

int StringGrid::colLeft(int col) const
{
    // Hidden columns add nothing, not even a grid line. Example with lines on and widths 64, -1,
    // 30: colLeft(2) is 65 and colLeft(3) is 96.
    int x = 0;
    for (int c = 0; c < col; ++c)
        if (colWidths_[size_t(c)] >= 0)
            x += colWidths_[size_t(c)] + gridLineWidth();
    return x;
}

int StringGrid::fixedHeight() const
{
    int y = 0;
    for (int r = 0; r < fixedRows_; ++r)
        y += rowHeight(r) + gridLineWidth();
    return y;
}

int StringGrid::rowTop(int row) const
{
    // Fixed rows never scroll, so they are measured from the top of the viewport.
    if (row < fixedRows_) {
        int y = 0;
        for (int r = 0; r < row; ++r)
            y += rowHeight(r) + gridLineWidth();
        return y;
    }
    // Scrolled rows are measured from the bottom of the fixed rows, down from topRow or up from
    // it. Example: one fixed row 24 high with lines gives 25; with top row 3, row 5 lies at 75 and
    // row 1 at -25.
    int y = fixedHeight();
    const int top = topRow();
    if (row >= top) {
        for (int r = top; r < row; ++r)
            y += rowHeight(r) + gridLineWidth();
    } else {
        for (int r = row; r < top; ++r)
            y -= rowHeight(r) + gridLineWidth();
    }
    return y;
}

QRect StringGrid::cellRect(int col, int row) const
{
    if (col < 0 || col >= colCount() || row < 0 || row >= rowCount() || colWidths_[size_t(col)] < 0)
        return {};
    // Rows scrolled above the top and rows starting below the viewport give a null rectangle,
    // which paintEvent skips. A row cut off at the bottom is still returned whole.
    if (row >= fixedRows_ && row < topRow())
        return {};
    const int y = rowTop(row);
    if (y >= viewport()->height())
        return {};
    // Subtracting the sideways scroll can put the rectangle partly or wholly left of the viewport.
    return {colLeft(col) - scrolledX(), y, colWidths_[size_t(col)], rowHeight(row)};
}

int StringGrid::colAt(int x) const
{
    // Each column owns the grid line to its right. Example with widths 64 and 30: content x 64
    // gives column 0 and x 65 gives column 1.
    x += scrolledX();
    int left = 0;
    for (int c = 0; c < colCount(); ++c) {
        const int w = colWidths_[size_t(c)];
        if (w < 0)
            continue;
        if (x >= left && x < left + w + gridLineWidth())
            return c;
        left += w + gridLineWidth();
    }
    return -1;
}

int StringGrid::rowAt(int y) const
{
    if (y < 0)
        return -1;
    int top = 0;
    // Fixed rows come first, then the scrolled rows from topRow; rows scrolled away take no room.
    // Each row owns the grid line below it.
    for (int r = 0; r < fixedRows_; ++r) {
        top += rowHeight(r) + gridLineWidth();
        if (y < top)
            return r;
    }
    for (int r = topRow(); r < rowCount(); ++r) {
        top += rowHeight(r) + gridLineWidth();
        if (y < top)
            return r;
    }
    return -1;
}

int StringGrid::borderAt(QPoint pos) const
{
    // Borders can only be grabbed in the header rows, and only while column sizing is on.
    if (!columnSizing_ || rowAt(pos.y()) < 0 || rowAt(pos.y()) >= fixedRows_)
        return -1;
    // Starting at minus the scroll keeps `right` in viewport coordinates.
    int right = -scrolledX();
    for (int c = 0; c < colCount(); ++c) {
        const int w = colWidths_[size_t(c)];
        if (w < 0)
            continue;
        right += w;
        // Measured at the column's right edge, before its grid line. Example: an unscrolled first
        // column 64 wide is grabbed for x from 61 to 67; where borders lie close together the
        // leftmost column wins.
        if (std::abs(pos.x() - right) <= SIZING_GRIP)
            return c;
        right += gridLineWidth();
    }
    return -1;
}

void StringGrid::updateScrollBar()
{
    setScrollRanges(viewport()->size());
}

void StringGrid::setScrollRanges(QSize view)
{
    // Rows that can be scrolled away while the last one still fits below the fixed rows.
    const int room = view.height() - fixedHeight();
    int hidden = 0;
    int used = 0;
    // Counts up from the last row; once the rows counted exceed the room, each further row must
    // scroll away. Example: with room 100 and rows taking 25 each with their lines, four rows fit
    // and a fifth gives a maximum of 1.
    for (int r = rowCount() - 1; r >= fixedRows_; --r) {
        used += rowHeight(r) + gridLineWidth();
        if (used > room)
            ++hidden;
    }
    verticalScrollBar()->setRange(0, hidden);
    // One step scrolls by exactly one row, for the arrows, for the page area and for the wheel.
    verticalScrollBar()->setPageStep(1);
    verticalScrollBar()->setSingleStep(1);
    // Columns wider than the view scroll sideways, by pixels.
    const int width = view.width();
    // colLeft(colCount()) includes each visible column's grid line, so the range ends where the
    // last line comes into view.
    horizontalScrollBar()->setRange(0, std::max(0, colLeft(colCount()) - width));
    horizontalScrollBar()->setPageStep(std::max(width, 1));
    // The sideways step reuses the row height as a pixel amount.
    horizontalScrollBar()->setSingleStep(std::max(defaultRowHeight_, 1));
}

QSize StringGrid::viewSizeAfterResize() const
{
    const QSize inside = contentsRect().size();
    int rows = 0;
    // Height of all scrollable rows; the fixed rows are taken from the room instead.
    for (int r = fixedRows_; r < rowCount(); ++r)
        rows += rowHeight(r) + gridLineWidth();
    const int columns = colLeft(colCount());
    const int barWidth = verticalScrollBar()->sizeHint().width();
    const int barHeight = horizontalScrollBar()->sizeHint().height();
    bool vertical = false;
    bool horizontal = false;
    // Each bar takes room from the other's direction: twice settles it.
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass decides the vertical bar without a horizontal bar, then the horizontal
        // bar; the second pass looks at the vertical bar again with that horizontal bar in place.
        vertical = rows > inside.height() - fixedHeight() - (horizontal ? barHeight : 0);
        horizontal = columns > inside.width() - (vertical ? barWidth : 0);
    }
    return {inside.width() - (vertical ? barWidth : 0), inside.height() - (horizontal ? barHeight : 0)};
}

bool StringGrid::event(QEvent* event)
{
    // The scroll area places its viewport by the bars' ranges before resizeEvent: ranges left from a size
    // given while the grid was hidden would show a bar for a moment, and the owner would see a view that is
    // narrower than the one that follows.
    if (event->type() == QEvent::Resize)
        setScrollRanges(viewSizeAfterResize());
    return QAbstractScrollArea::event(event);
}

void StringGrid::ensureRowVisible(int row)
{
    // Fixed rows are always on screen.
    if (row < fixedRows_)
        return;
    QScrollBar* bar = verticalScrollBar();
    if (row < topRow()) {
        // A row above the view becomes the top row.
        bar->setValue(row - fixedRows_);
        return;
    }
    // Below the view, the bar steps one row at a time and rowTop is measured again after each
    // step, until the row's bottom fits or the bar is at its maximum.
    while (bar->value() < bar->maximum() && rowTop(row) + rowHeight(row) > viewport()->height())
        bar->setValue(bar->value() + 1);
}

void StringGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    // The background is filled first, so space past the last column or row shows the base colour.
    painter.fillRect(viewport()->rect(), palette().base());
    const int lw = gridLineWidth();
    auto paintRow = [&](int r) {
        for (int c = 0; c < colCount(); ++c) {
            const QRect rect = cellRect(c, r);
            if (rect.isNull())
                continue;
            // Saving and restoring keeps each cell's clip, brush and pen from reaching the grid
            // lines and the next cell.
            painter.save();
            painter.setClipRect(rect);
            painter.setFont(font());
            const bool selected = r == row_;
            // Header rows use the button brush. row_ is kept at -1 or below the fixed rows, so
            // header rows are not drawn as selected.
            if (r < fixedRows_)
                painter.setBrush(palette().button());
            else
                painter.setBrush(selected ? palette().highlight() : palette().base());
            painter.setPen(selected ? palette().highlightedText().color() : palette().text().color());
            // The owner gets the brush and pen already chosen and must fill the cell itself.
            if (drawCell) {
                drawCell(painter, c, r, rect, selected);
            } else {
                painter.fillRect(rect, painter.brush());
                painter.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, cell(c, r));
            }
            painter.restore();
            // Grid lines are drawn after the clip is removed, in the one-pixel gap that colLeft
            // and rowTop leave to the right of and below each cell.
            if (lw > 0) {
                painter.setPen(palette().mid().color());
                painter.drawLine(rect.right() + 1, rect.top(), rect.right() + 1, rect.bottom() + 1);
                painter.drawLine(rect.left(), rect.bottom() + 1, rect.right() + 1, rect.bottom() + 1);
            }
        }
    };
    for (int r = 0; r < fixedRows_ && r < rowCount(); ++r)
        paintRow(r);
    // Scrolled rows are painted from the top row until one starts below the viewport.
    for (int r = topRow(); r < rowCount() && rowTop(r) < viewport()->height(); ++r)
        paintRow(r);
}

void StringGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Runs again with the viewport size the base class has now settled.
    updateScrollBar();
}

void StringGrid::scrollContentsBy(int, int)
{
    // The offsets go unused: positions are taken from the bar values when painting, so a repaint
    // is enough.
    viewport()->update();
}

void StringGrid::selectAt(QPoint pos)
{
    const int r = rowAt(pos.y());
    // Clicks on the header or beside the cells keep the current selection.
    if (r >= fixedRows_ && colAt(pos.x()) >= 0)
        setRow(r);
}

void StringGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // A left press on a header border starts a column drag and does not select; the start x
        // and width stay in place until the release.
        sizingCol_ = borderAt(pos);
        if (sizingCol_ >= 0) {
            sizingStartX_ = pos.x();
            sizingStartWidth_ = colWidths_[size_t(sizingCol_)];
        } else {
            selectAt(pos);
        }
    }
    // Every button reaches the owner, after any selection has been made.
    if (onMouseDown)
        onMouseDown(event->button(), pos);
}

void StringGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (sizingCol_ >= 0) {
        // The width follows the pointer's offset from the press. Example: a column 64 wide dragged
        // 10 pixels to the left becomes 54. The cursor is not updated during a drag.
        setColWidth(sizingCol_, std::max(MIN_DRAGGED_WIDTH, sizingStartWidth_ + pos.x() - sizingStartX_));
        return;
    }
    viewport()->setCursor(borderAt(pos) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const int resized = sizingCol_;
    // The drag is cleared before anything is emitted, so handlers see no drag in progress.
    sizingCol_ = -1;
    if (resized >= 0)
        emit columnResized(resized);
    else if (event->button() == Qt::LeftButton && onClick)
        onClick();
    if (onMouseUp)
        onMouseUp(event->button(), pos);
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click on a border is ignored. The row was already selected by the press before it.
    if (event->button() == Qt::LeftButton && borderAt(event->position().toPoint()) < 0 && onDblClick)
        onDblClick();
}

void StringGrid::clickAt(QPoint pos)
{
    // Mirrors a press and release, but without the border test and without the mouse callbacks.
    selectAt(pos);
    if (onClick)
        onClick();
}

void StringGrid::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        // Up stops at the first scrollable row and does nothing while no row is selected.
        if (row_ > fixedRows_)
            setRow(row_ - 1);
        break;
    // Down with no selection picks the first scrollable row, otherwise the next row, stopping at
    // the last one; with no scrollable rows setRow leaves -1.
    case Qt::Key_Down: setRow(row_ < 0 ? fixedRows_ : std::min(row_ + 1, rowCount() - 1)); break;
    // Other keys go to the scroll area and do not call onClick.
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    // onClick runs after either arrow key, even when the row did not change.
    if (onClick)
        onClick();
}

void StringGrid::wheelEvent(QWheelEvent* event)
{
    // The owner sees the vertical delta first; returning true stops the grid from scrolling.
    if (onMouseWheel && onMouseWheel(event->angleDelta().y()))
        return;
    QAbstractScrollArea::wheelEvent(event);
}

} // namespace platform
