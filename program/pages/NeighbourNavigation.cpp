/*
 * Gathers the visible title line, description lines and text fields of the shown page, drops the
 * widget being searched from, and hands their rectangles to nearestNeighbour, whose index picks
 * the widget back out of the same list. All eight searches go through search, which runs inside
 * runGuarded under the operation's name. The frame searches differ only in which widgets they drop
 * and in a tolerance derived from the grid steps.
 */
#include "pages/NeighbourNavigation.h"

#include "pages/PagesAndTabs.h"
#include "shared/ZoomHelper.h"

namespace {

// Visible elements of the shown page in list order: title line, description lines, text fields.
QList<QWidget*> candidatesOfShownPage(TPagesAndTabs& pages)
{
    QList<QWidget*> result;
    const int page = pages.shownPage();
    // With no shown page there are no candidates.
    if (page < 1)
        return result;
    TElementModel& elements = pages.elements();
    // The title line is created if missing, then dropped again by the visibility filter when it is
    // not visible.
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
        // A null reference finds nothing, so found stays nullptr.
        if (!reference)
            return;
        QList<QWidget*> candidates = candidatesOfShownPage(pages);
        // A frame search drops the dragged field and its description line instead of the reference
        // widget.
        candidates.removeIf([&](QWidget* w) {
            if (frame)
                return w == frame->selectedFreeformField || w == frame->selectedFreeformDescription;
            return w == reference;
        });
        QList<QRect> rects;
        for (QWidget* w : candidates)
            rects.append(w->geometry());
        const TLayoutGrid& grid = pages.elements().layout().metrics.grid;
        // Element searches use tolerance 0; frame searches take a tolerance from the direction and
        // the grid steps.
        const int tolerance = frame ? frameSearchTolerance(direction, grid.gridStepX, grid.gridStepY) : 0;
        const int index = nearestNeighbour(rects, reference->geometry(), direction, tolerance);
        // rects was built in candidate order, so the index maps straight back to a widget; a
        // negative index means there is no neighbour.
        found = index >= 0 ? candidates[index] : nullptr;
    });
    return found;
}

} // namespace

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
