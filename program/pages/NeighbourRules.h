#pragma once
// The choice of the nearest rectangle above, below, left or right of another: a pure function over
// rectangles, used by the arrow keys between elements and by a dragged freeform frame.
#include <QList>
#include <QRect>

enum TNeighbourDirection { NEIGHBOUR_UP, NEIGHBOUR_DOWN, NEIGHBOUR_LEFT, NEIGHBOUR_RIGHT };

// Index of the nearest of candidates in that direction, -1 for none. Right and bottom edges are
// exclusive (left + width, top + height). A candidate must lie wholly on that side and overlap the
// reference across the direction; tolerance widens the reference span for that overlap test only.
// Among equally near ones, one that covers the reference span or whose centre is nearer to the
// reference's centre wins over one that does not cover it; otherwise the earlier one stays.
int nearestNeighbour(const QList<QRect>& candidates, const QRect& reference, TNeighbourDirection direction,
    int tolerance = 0);

// The frame searches' tolerance from the grid steps: Round(2 x step) - 5, of the X step for up and
// down, of the Y step for left and right.
int frameSearchTolerance(TNeighbourDirection direction, double gridStepX, double gridStepY);
