#include "platform/StringGrid.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <vector>

namespace {

void mouse(QWidget* target, QEvent::Type type, QPoint pos)
{
    const Qt::MouseButton buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), target->mapToGlobal(QPointF(pos)),
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

struct StringGridTest : testing::Test {
    void SetUp() override
    {
        grid.resize(400, 200);
        grid.setColCount(4);
        grid.setRowCount(20);
        grid.setDefaultRowHeight(30);
        grid.setRowHeight(0, 17);
        for (int c = 0; c < 4; ++c)
            grid.setColWidth(c, 50);
        grid.show();
    }
    platform::StringGrid grid;
};

TEST_F(StringGridTest, HiddenColumnTakesNoRoomAndCannotBeHit)
{
    grid.setColWidth(1, -1);
    EXPECT_TRUE(grid.cellRect(1, 1).isNull());
    EXPECT_EQ(grid.cellRect(2, 1).left(), 51); // right after column 0 and its grid line
    EXPECT_EQ(grid.colAt(60), 2);
    EXPECT_EQ(grid.colAt(300), -1);
    EXPECT_EQ(grid.rowAt(5), 0);
    EXPECT_EQ(grid.rowAt(20), 1);
}

TEST_F(StringGridTest, RowsScrollBelowTheFixedHeaderAndSelectionFollows)
{
    ASSERT_TRUE(grid.verticalScrollBarShown());
    grid.setRow(19);
    EXPECT_GT(grid.topRow(), 1);
    EXPECT_FALSE(grid.cellRect(0, 19).isNull());
    EXPECT_TRUE(grid.cellRect(0, 1).isNull());
    EXPECT_EQ(grid.rowAt(5), 0); // the header stays
    grid.setRow(0);              // a header row cannot be selected
    EXPECT_EQ(grid.row(), -1);
    grid.setRowCount(5);
    EXPECT_FALSE(grid.verticalScrollBarShown());
}

TEST_F(StringGridTest, DraggingAHeaderBorderResizesTheColumn)
{
    int resized = -1;
    QObject::connect(&grid, &platform::StringGrid::columnResized, [&](int col) { resized = col; });
    bool clicked = false;
    grid.onClick = [&] { clicked = true; };
    QWidget* view = grid.viewport();
    mouse(view, QEvent::MouseButtonPress, {101, 8}); // border of column 1
    mouse(view, QEvent::MouseMove, {131, 8});
    mouse(view, QEvent::MouseButtonRelease, {131, 8});
    EXPECT_EQ(resized, 1);
    EXPECT_EQ(grid.colWidth(1), 80);
    EXPECT_FALSE(clicked);
    // a click on a cell selects its row
    mouse(view, QEvent::MouseButtonPress, {20, 40});
    mouse(view, QEvent::MouseButtonRelease, {20, 40});
    EXPECT_TRUE(clicked);
    EXPECT_EQ(grid.row(), 1);
}

TEST_F(StringGridTest, ColumnsWiderThanTheViewScrollSideways)
{
    QScrollBar* bar = grid.horizontalScrollBar();
    EXPECT_EQ(bar->maximum(), 0);
    for (int c = 0; c < 4; ++c)
        grid.setColWidth(c, 150);
    QApplication::processEvents(); // the scroll bar is laid out when the events are handled
    const int view = grid.viewport()->width();
    ASSERT_EQ(bar->maximum(), 4 * 151 - view);
    EXPECT_TRUE(bar->isVisible());
    // scrolled to its end, the last column shows whole and is the one hit there; its header border still sizes it
    bar->setValue(bar->maximum());
    const QRect last = grid.cellRect(3, 1);
    EXPECT_EQ(last.right() + 1, view - 1);
    EXPECT_EQ(grid.colAt(last.center().x()), 3);
    EXPECT_EQ(grid.cellRect(0, 1).right(), 149 - bar->maximum());
    QWidget* viewport = grid.viewport();
    const QPoint border(last.right() + 1, 8);
    mouse(viewport, QEvent::MouseButtonPress, border);
    mouse(viewport, QEvent::MouseMove, border - QPoint(30, 0));
    mouse(viewport, QEvent::MouseButtonRelease, border - QPoint(30, 0));
    EXPECT_EQ(grid.colWidth(3), 120);
    // columns that fit again need no scrolling
    for (int c = 0; c < 4; ++c)
        grid.setColWidth(c, 50);
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_EQ(grid.cellRect(0, 1).left(), 0);
}

// A grid sized while hidden and then shown: its view takes the final width at once, for rows that fit and for
// rows that need the vertical bar. (Scroll ranges of the size before would show a bar for a moment, and whoever
// fits columns to the view would see it narrower than it is.)
TEST(StringGridShown, AGridSizedWhileHiddenShowsItsViewAtItsFinalWidthAtOnce)
{
    for (const int rows : {3, 40}) {
        SCOPED_TRACE(rows);
        QWidget window;
        window.resize(600, 400);
        window.show();
        auto* grid = new platform::StringGrid(&window);
        grid->hide();
        grid->setColCount(3);
        grid->setRowCount(rows);
        grid->setDefaultRowHeight(30);
        for (int c = 0; c < 3; ++c)
            grid->setColWidth(c, 100);
        grid->setGeometry(10, 10, 500, 300);
        std::vector<int> widths;
        struct Recorder : QObject {
            std::vector<int>& widths;
            explicit Recorder(std::vector<int>& w)
                : widths(w)
            {
            }
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Resize)
                    widths.push_back(static_cast<QWidget*>(watched)->width());
                return false;
            }
        } recorder(widths);
        grid->viewport()->installEventFilter(&recorder);
        grid->show();
        QApplication::processEvents();
        grid->viewport()->removeEventFilter(&recorder);
        ASSERT_FALSE(widths.empty());
        const int shown = grid->viewport()->width();
        EXPECT_EQ(grid->verticalScrollBar()->isVisible(), rows == 40);
        for (int w : widths)
            EXPECT_EQ(w, shown);
    }
}

} // namespace
