/*
 * Converts between relative units and pixels of a reference size, and between TBounds and QRect.
 * Single values go through relativeToPixels or pixelsToRelative, both rounded by roundHalfEven.
 * The rectangle functions convert each value on its own axis, then pass the result to limitRect
 * for the minimum size and clamping.
 */
#include "shared/CoordinatesLibrary.h"

#include <cmath>
#include <limits>

int32_t roundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    const double lower = std::floor(value);
    const double fraction = value - lower;
    double rounded = lower;
    // Negatives follow the same rule. For -2.5 the floor is -3 and fmod gives -1, so the result is
    // -2. For 3.5 the floor 3 is odd, so the result is 4.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0))
        rounded = lower + 1.0;
    if (rounded >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (rounded <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(rounded);
}

int32_t relativeToPixels(double value, int32_t size, bool clamp)
{
    // The early return also keeps RELATIVE_FULL / value below from dividing by zero.
    if (value == 0.0)
        return 0;
    if (clamp) {
        if (value < 1.0)
            return 0;
        if (value > RELATIVE_FULL)
            return size;
    }
    // For 2500 units of 800 pixels: 10000 / 2500 = 4, and 800 / 4 = 200.
    return roundHalfEven(size / (RELATIVE_FULL / value));
}

int32_t pixelsToRelative(double value, int32_t size, bool clamp)
{
    if (value == 0.0)
        return 0;
    if (clamp) {
        if (value < 1.0)
            return 0;
        if (value > size)
            return RELATIVE_FULL;
    }
    // A control that is not sized yet has no proportions to keep.
    if (size == 0)
        return 0;
    // For 200 pixels of 800: 200 / 800 = 0.25, and 0.25 * 10000 = 2500.
    return roundHalfEven(value / size * RELATIVE_FULL);
}

namespace {
// Minimum size, then (with clamp) the far edge pulled back inside the reference.
TBounds limitRect(TBounds r, int32_t refWidth, int32_t refHeight, int32_t minWidth, int32_t minHeight, bool clamp)
{
    // The minimum is applied before clamping, so a rectangle at the far edge can still end up
    // smaller than it. With reference 800 and minimum 40, left 780 width 10 first becomes width
    // 40; then 780 + 40 = 820 > 800 cuts it to 20.
    if (r.width < minWidth)
        r.width = minWidth;
    if (r.height < minHeight)
        r.height = minHeight;
    if (clamp) {
        // The sum is taken in 64 bits, so a large left plus width cannot overflow.
        if (int64_t(r.left) + r.width > refWidth)
            r.width = refWidth - r.left;
        if (int64_t(r.top) + r.height > refHeight)
            r.height = refHeight - r.top;
    }
    return r;
}
} // namespace

TBounds relativeRectToPixels(const TBounds& rect, QSize reference, bool clamp)
{
    const int32_t w = reference.width();
    const int32_t h = reference.height();
    const TBounds pixels{relativeToPixels(rect.left, w, clamp), relativeToPixels(rect.top, h, clamp),
        relativeToPixels(rect.width, w, clamp), relativeToPixels(rect.height, h, clamp)};
    return limitRect(pixels, w, h, roundHalfEven(w / 20.0), roundHalfEven(h / 20.0), clamp);
}

TBounds pixelRectToRelative(const TBounds& rect, QSize reference, bool clamp)
{
    const int32_t w = reference.width();
    const int32_t h = reference.height();
    const TBounds relative{pixelsToRelative(rect.left, w, clamp), pixelsToRelative(rect.top, h, clamp),
        pixelsToRelative(rect.width, w, clamp), pixelsToRelative(rect.height, h, clamp)};
    constexpr int32_t minimum = RELATIVE_FULL / 20;
    return limitRect(relative, RELATIVE_FULL, RELATIVE_FULL, minimum, minimum, clamp);
}

QRect boundsToRect(const TBounds& bounds)
{
    return QRect(bounds.left, bounds.top, bounds.width, bounds.height);
}

TBounds rectToBounds(const QRect& rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}
