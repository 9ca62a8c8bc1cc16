/*
 * Picks the index of the nearest rectangle above, below, left or right of a reference among a list
 * of candidates. nearestNeighbour drops every candidate that is not wholly on that side or does
 * not overlap the reference span widened by the tolerance. Among the rest it keeps a running
 * choice and replaces it only when replacesChoice prefers the new one: a nearer facing edge first,
 * then covering the reference span, then a centre nearer to the reference's centre.
 * frameSearchTolerance derives that tolerance from the grid steps.
 */
#include "pages/NeighbourRules.h"

#include "shared/CoordinatesLibrary.h"

#include <cstdlib>

namespace {

// A span start .. end across or along the direction (end exclusive).
struct TSpan {
    int start;
    int end;
    // Integer midpoint rounded toward start: {10, 21} gives 10 + 11 / 2 = 15.
    int centre() const { return start + (end - start) / 2; }
    bool covers(const TSpan& other) const { return start <= other.start && end >= other.end; }
};

bool vertical(TNeighbourDirection d)
{
    return d == NEIGHBOUR_UP || d == NEIGHBOUR_DOWN;
}

// The span across the direction: horizontal for up and down, vertical for left and right.
TSpan across(const QRect& r, TNeighbourDirection d)
{
    // For up and down the span runs along x: QRect(10, 20, 30, 40) gives {10, 40}; for left and
    // right it gives {20, 60}.
    return vertical(d) ? TSpan{r.x(), r.x() + r.width()} : TSpan{r.y(), r.y() + r.height()};
}

// Touching ends count as overlap.
bool overlaps(const TSpan& candidate, const TSpan& reference)
{
    const int a = candidate.start, b = candidate.end, c = reference.start, e = reference.end;
    // Overlap holds when the candidate's start or end lies inside the reference, or the candidate
    // strictly contains it. Candidate {0, 10} against reference {10, 20} passes through b = 10.
    return (c <= a && a <= e) || (c <= b && b <= e) || (a < c && e < b);
}

bool whollyOnSide(const QRect& candidate, const QRect& reference, TNeighbourDirection d)
{
    switch (d) {
    // The comparison is strict, so a candidate whose exclusive bottom equals the reference's top
    // (bottom 10, top 10) is not counted as above.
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
    // Negated so that a larger bottom edge, which is closer to the reference above, gives a
    // smaller key: bottoms 50 and 80 give -50 and -80, and the one ending at 80 is nearer.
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
    // A strictly nearer facing edge always wins; only equal keys reach the tie-break below.
    if (c != ch)
        return c < ch;
    const TSpan ref = across(reference, d);
    const TSpan cand = across(candidate, d);
    const TSpan chosen = across(choice, d);
    // Once the kept choice covers the reference span, no equally near candidate can replace it, so
    // the earlier covering one stays.
    if (chosen.covers(ref))
        return false;
    const int rc = ref.centre();
    // Equal centre distances keep the earlier choice, because the comparison is strict.
    return cand.covers(ref) || std::abs(cand.centre() - rc) < std::abs(chosen.centre() - rc);
}

} // namespace

int nearestNeighbour(const QList<QRect>& candidates, const QRect& reference, TNeighbourDirection direction,
    int tolerance)
{
    // Only the overlap filter uses the widened span; replacesChoice compares against the unwidened
    // reference.
    TSpan widened = across(reference, direction);
    widened.start -= tolerance;
    widened.end += tolerance;
    // Stays -1 for an empty list or when no candidate passes both filters.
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
    // Up and down use the X step because their span runs horizontally. For example, gridStepX 8
    // gives roundHalfEven(16) - 5 = 11 pixels added on each side.
    return roundHalfEven(2 * (vertical(direction) ? gridStepX : gridStepY)) - 5;
}
