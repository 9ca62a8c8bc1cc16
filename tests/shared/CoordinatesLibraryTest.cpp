/*
 * Checks conversions between pixels and relative coordinates, where 10000 spans the reference
 * size. It covers rounding of exact halves to the even neighbour, single values with and without
 * clamping to the reference, and whole rectangles with their minimum sizes. It also covers a
 * reference size of zero, which must give zeros or minimums without dividing by it.
 */
#include "CoordinatesLibrary.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(Coordinates, RoundingTakesTheEvenNeighbourOfAnExactHalf)
{
    const struct {
        double in;
        int32_t out;
    } cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {1.5, 2},
        {400.5, 400},
        {2.4999, 2},
        {2.5001, 3},
        {-0.4, 0},
        {1e12, std::numeric_limits<int32_t>::max()},
        {-1e12, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    // Values beyond the int32 range saturate at its ends, and NaN gives 0.
    for (const auto& c : cases)
        EXPECT_EQ(roundHalfEven(c.in), c.out) << c.in;
}

TEST(Coordinates, SingleValueConversions)
{
    struct Case {
        bool toPixels;
        double value;
        int32_t size;
        bool clamp;
        int32_t expected;
    };
    // To pixels is value * size / 10000, so 12000 of 801 is 961.2, cut to 801 when clamped; to
    // relative is value * 10000 / size, so 1 of 3 is 3333.33, rounded to 3333.
    const Case cases[] = {
        {true, 5000, 801, false, 400}, // 400.5 rounds to the even 400
        {true, 0.5, 801, true, 0},
        {true, 0.5, 801, false, 0}, // 801 / 20000
        {true, 12000, 801, true, 801},
        {true, 12000, 801, false, 961}, // 961.2
        {true, 0, 801, false, 0},
        {true, -100, 1000, false, -10},
        {true, -100, 1000, true, 0},
        {true, 2500, 0, false, 0},
        {false, 1200, 1000, true, 10000},
        {false, 1200, 1000, false, 12000},
        {false, 0.5, 1000, true, 0},
        {false, 0.5, 1000, false, 5},
        {false, 333, 1000, false, 3330},
        {false, 1, 3, false, 3333},
        {false, 0, 1000, true, 0},
        // A control that is not sized yet: no division by zero.
        {false, 50, 0, false, 0},
    };
    for (const Case& c : cases) {
        const int32_t got
            = c.toPixels ? relativeToPixels(c.value, c.size, c.clamp) : pixelsToRelative(c.value, c.size, c.clamp);
        EXPECT_EQ(got, c.expected) << (c.toPixels ? "toPixels " : "toRelative ") << c.value << " of " << c.size
                                   << (c.clamp ? " clamped" : "");
    }
}

TEST(Coordinates, RelativeRectangleToPixels)
{
    struct Case {
        TBounds in;
        QSize ref;
        bool clamp;
        TBounds expected;
    };
    // Each value scales by the reference: left 9000 of 1000 is 900 and width 3000 is 300, which
    // the clamp cuts to the 100 left before the right edge.
    const Case cases[] = {
        // Cut back to the right edge; the height raised to one twentieth of 800.
        {{9000, 0, 3000, 100}, {1000, 800}, true, {900, 0, 100, 40}},
        {{9000, 0, 3000, 100}, {1000, 800}, false, {900, 0, 300, 40}},
        {{2500, 5000, 5000, 2500}, {800, 600}, true, {200, 300, 400, 150}},
        // The clamp runs after the minimum and may leave a size below it.
        {{9900, 9900, 100, 100}, {1000, 800}, true, {990, 792, 10, 8}},
        // Left and top beyond the reference stay; the far edge comes back to it.
        {{12000, 0, 1000, 1000}, {1000, 800}, true, {1000, 0, 0, 80}},
        {{0, 0, 0, 0}, {0, 0}, true, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(relativeRectToPixels(c.in, c.ref, c.clamp), c.expected)
            << c.in.left << "," << c.in.top << "," << c.in.width << "," << c.in.height;
}

TEST(Coordinates, PixelRectangleToRelative)
{
    struct Case {
        TBounds in;
        QSize ref;
        bool clamp;
        TBounds expected;
    };
    // Each value scales by 10000 / reference: 700 of 800 is 8750 and 500 of 600 is 8333. Clamped,
    // the sizes are cut to what is left before 10000, 1250 and 1667, and sizes under 500 are
    // raised to 500.
    const Case cases[] = {
        {{200, 300, 10, 150}, {800, 600}, true, {2500, 5000, 500, 2500}}, // 10 pixels: the minimum
        {{200, 300, 10, 150}, {4000, 600}, false, {500, 5000, 500, 2500}},
        {{700, 500, 400, 300}, {800, 600}, true, {8750, 8333, 1250, 1667}},
        {{700, 500, 400, 300}, {800, 600}, false, {8750, 8333, 5000, 5000}},
        {{790, 0, 400, 600}, {800, 600}, true, {9875, 0, 125, 10000}},
        {{10, 10, 10, 10}, {0, 0}, false, {0, 0, 500, 500}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixelRectToRelative(c.in, c.ref, c.clamp), c.expected)
            << c.in.left << "," << c.in.top << "," << c.in.width << "," << c.in.height;
}

TEST(Coordinates, StoredRectanglesSurviveARoundTrip)
{
    const QSize notebook(792, 552);
    const TBounds pixels{100, 60, 300, 200};
    // Converting to relative and back at a notebook size that is not a round number gives the same
    // pixels.
    const TBounds relative = pixelRectToRelative(pixels, notebook, true);
    EXPECT_EQ(relativeRectToPixels(relative, notebook, true), pixels);
}

TEST(Coordinates, BoundsToRectKeepsWidthAndHeight)
{
    const QRect r = boundsToRect({10, 20, 30, 40});
    EXPECT_EQ(r.x(), 10);
    EXPECT_EQ(r.y(), 20);
    EXPECT_EQ(r.width(), 30);
    EXPECT_EQ(r.height(), 40);
    // The fourth value is a width, so the right edge is 10 + 30.
    EXPECT_EQ(r.x() + r.width(), 40);
}

} // namespace
