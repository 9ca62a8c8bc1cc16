#include "pages/NeighbourNavigation.h"

#include "pages/PagesAndTabs.h"
#include "shared/CoordinatesLibrary.h"
#include "shared/ZoomHelper.h"

#include <cstdlib>

namespace {

// A span start .. end across or along the direction (end exclusive).
struct TSpan {
    int start;
    int end;
    int centre() const { return start + (end - start) / 2; }
    bool covers(const TSpan& other) const { return start <= other.start && end >= other.end; }
};

bool vertical(TNeighbourDirection d) { return d == NEIGHBOUR_UP || d == NEIGHBOUR_DOWN; }

// The span across the direction: horizontal for up and down, vertical for left and right.
TSpan across(const QRect& r, TNeighbourDirection d)
{
    return vertical(d) ? TSpan{r.x(), r.x() + r.width()} : TSpan{r.y(), r.y() + r.height()};
}

// Touching ends count as overlap.
bool overlaps(const TSpan& candidate, const TSpan& reference)
{
    const int a = candidate.start, b = candidate.end, c = reference.start, e = reference.end;
    return (c <= a && a <= e) || (c <= b && b <= e) || (a < c && e < b);
}

bool whollyOnSide(const QRect& candidate, const QRect& reference, TNeighbourDirection d)
{
    switch (d) {
    case NEIGHBOUR_UP: return candidate.y() + candidate.height() < reference.y();
    case NEIGHBOUR_DOWN: return reference.y() + reference.height() < candidate.y();
    case NEIGHBOUR_LEFT: return candidate.x() + candidate.width() < reference.x();
    case NEIGHBOUR_RIGHT: return reference.x() + reference.width() < candidate.x();
    }
    return false;
}

// The edge facing the reference, as a distance key: smaller is nearer.
int distanceKey(const QRect& r, TNeighbourDirection d)
{
    switch (d) {
    case NEIGHBOUR_UP: return -(r.y() + r.height());
    case NEIGHBOUR_DOWN: return r.y();
    case NEIGHBOUR_LEFT: return -(r.x() + r.width());
    case NEIGHBOUR_RIGHT: return r.x();
    }
    return 0;
}

bool replacesChoice(const QRect& candidate, const QRect& choice, const QRect& reference, TNeighbourDirection d)
{
    const int c = distanceKey(candidate, d), ch = distanceKey(choice, d);
    if (c != ch)
        return c < ch;
    const TSpan ref = across(reference, d);
    const TSpan cand = across(candidate, d);
    const TSpan chosen = across(choice, d);
    if (chosen.covers(ref))
        return false;
    const int rc = ref.centre();
    return cand.covers(ref) || std::abs(cand.centre() - rc) < std::abs(chosen.centre() - rc);
}

// Visible elements of the shown page in list order: title line, description lines, text fields.
QList<QWidget*> candidatesOfShownPage(TPagesAndTabs& pages)
{
    QList<QWidget*> result;
    const int page = pages.shownPage();
    if (page < 1)
        return result;
    TElementModel& elements = pages.elements();
    result.append(elements.getTitleLineOfPageIfMissingCreate(page));
    for (QLineEdit* line : elements.descriptionLinesOfPage(page))
        result.append(line);
    for (TTextFieldControl* field : elements.textFieldsOfPage(page))
        result.append(field);
    result.removeIf([](QWidget* w) { return !TElementModel::isElementVisible(w); });
    return result;
}

QWidget* search(TPagesAndTabs& pages, const QString& operation, QWidget* reference, TNeighbourDirection direction,
    const TFreeformSelection* frame)
{
    QWidget* found = nullptr;
    pages.elements().runGuarded(operation, [&] {
        if (!reference)
            return;
        QList<QWidget*> candidates = candidatesOfShownPage(pages);
        candidates.removeIf([&](QWidget* w) {
            if (frame)
                return w == frame->selectedFreeformField || w == frame->selectedFreeformDescription;
            return w == reference;
        });
        QList<QRect> rects;
        for (QWidget* w : candidates)
            rects.append(w->geometry());
        const TLayoutGrid& grid = pages.elements().layout().metrics.grid;
        const int tolerance = frame ? frameSearchTolerance(direction, grid.gridStepX, grid.gridStepY) : 0;
        const int index = nearestNeighbour(rects, reference->geometry(), direction, tolerance);
        found = index >= 0 ? candidates[index] : nullptr;
    });
    return found;
}

} // namespace

int nearestNeighbour(const QList<QRect>& candidates, const QRect& reference, TNeighbourDirection direction, int tolerance)
{
    TSpan widened = across(reference, direction);
    widened.start -= tolerance;
    widened.end += tolerance;
    int choice = -1;
    for (int i = 0; i < candidates.size(); ++i) {
        const QRect& candidate = candidates[i];
        if (!whollyOnSide(candidate, reference, direction) || !overlaps(across(candidate, direction), widened))
            continue;
        if (choice < 0 || replacesChoice(candidate, candidates[choice], reference, direction))
            choice = i;
    }
    return choice;
}

int frameSearchTolerance(TNeighbourDirection direction, double gridStepX, double gridStepY)
{
    return roundHalfEven(2 * (vertical(direction) ? gridStepX : gridStepY)) - 5;
}

QWidget* getUpperCorvellumElement(TPagesAndTabs& pages, QWidget* element)
{
    return search(pages, QStringLiteral("getUpperCorvellumElement"), element, NEIGHBOUR_UP, nullptr);
}

QWidget* getLowerCorvellumElement(TPagesAndTabs& pages, QWidget* element)
{
    return search(pages, QStringLiteral("getLowerCorvellumElement"), element, NEIGHBOUR_DOWN, nullptr);
}

QWidget* getLeftCorvellumElement(TPagesAndTabs& pages, QWidget* element)
{
    return search(pages, QStringLiteral("getLeftCorvellumElement"), element, NEIGHBOUR_LEFT, nullptr);
}

QWidget* getRightCorvellumElement(TPagesAndTabs& pages, QWidget* element)
{
    return search(pages, QStringLiteral("getRightCorvellumElement"), element, NEIGHBOUR_RIGHT, nullptr);
}

QWidget* getUpperCorvellumElementByShape(TPagesAndTabs& pages, QWidget* frame, const TFreeformSelection& selection)
{
    // Its guard report has always carried this name.
    return search(pages, QStringLiteral("getUpperCorvellumElementByShapeByShape"), frame, NEIGHBOUR_UP, &selection);
}

QWidget* getLowerCorvellumElementByShape(TPagesAndTabs& pages, QWidget* frame, const TFreeformSelection& selection)
{
    return search(pages, QStringLiteral("getLowerCorvellumElementByShape"), frame, NEIGHBOUR_DOWN, &selection);
}

QWidget* getLeftCorvellumElementByShape(TPagesAndTabs& pages, QWidget* frame, const TFreeformSelection& selection)
{
    return search(pages, QStringLiteral("getLeftCorvellumElementByShape"), frame, NEIGHBOUR_LEFT, &selection);
}

QWidget* getRightCorvellumElementByShape(TPagesAndTabs& pages, QWidget* frame, const TFreeformSelection& selection)
{
    return search(pages, QStringLiteral("getRightCorvellumElementByShape"), frame, NEIGHBOUR_RIGHT, &selection);
}
