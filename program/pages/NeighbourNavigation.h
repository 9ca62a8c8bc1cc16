#pragma once
// The nearest visible element above, below, left or right of an element of the shown page (the
// arrow keys), or of a freeform frame being dragged (its drag limits). The choice itself is a pure
// function over rectangles; the rest collects the candidates of the shown page.
#include <QList>
#include <QRect>
#include <QWidget>

class TPagesAndTabs;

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

// The element searches: the element itself is never found; nullptr when there is none.
QWidget* getUpperCorvellumElement(TPagesAndTabs& pages, QWidget* element);
QWidget* getLowerCorvellumElement(TPagesAndTabs& pages, QWidget* element);
QWidget* getLeftCorvellumElement(TPagesAndTabs& pages, QWidget* element);
QWidget* getRightCorvellumElement(TPagesAndTabs& pages, QWidget* element);

// The field and description line of the frame being dragged, which the frame searches skip.
struct TFreeformSelection {
    QWidget* selectedFreeformField = nullptr;
    QWidget* selectedFreeformDescription = nullptr;
};

// The frame searches, with the grid tolerance of the current layout.
QWidget* getUpperCorvellumElementByShape(TPagesAndTabs& pages, QWidget* frame, const TFreeformSelection& selection);
QWidget* getLowerCorvellumElementByShape(TPagesAndTabs& pages, QWidget* frame, const TFreeformSelection& selection);
QWidget* getLeftCorvellumElementByShape(TPagesAndTabs& pages, QWidget* frame, const TFreeformSelection& selection);
QWidget* getRightCorvellumElementByShape(TPagesAndTabs& pages, QWidget* frame, const TFreeformSelection& selection);
