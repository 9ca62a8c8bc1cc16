#pragma once
// The nearest visible element above, below, left or right of an element of the shown page (the
// arrow keys), or of a freeform frame being dragged (its drag limits). The choice itself is in
// pages/NeighbourRules.h; this collects the candidates of the shown page.
#include "pages/NeighbourRules.h"

#include <QWidget>

class TPagesAndTabs;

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
