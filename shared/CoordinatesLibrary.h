#pragma once
// Positions and sizes in relative units: 1/10000 of a reference width or height, so that
// stored rectangles keep their place and proportion whatever the window size.
#include "shared/Bounds.h"

#include <QRect>
#include <QSize>
#include <cstdint>

constexpr int32_t RELATIVE_FULL = 10000;

// Nearest integer, an exact half to the even neighbour (2.5 -> 2, 3.5 -> 4). NaN gives 0;
// values beyond the 32-bit range saturate.
int32_t roundHalfEven(double value);

// Relative units to pixels of size; with clamp, below 1 gives 0 and above 10000 gives size.
int32_t relativeToPixels(double value, int32_t size, bool clamp);
// Pixels of size to relative units; with clamp, below 1 gives 0 and above size gives 10000.
// A size of 0 gives 0.
int32_t pixelsToRelative(double value, int32_t size, bool clamp);

// Each value converted on its own axis; widths and heights raised to one twentieth of the
// reference; with clamp the far edges are then pulled back inside (left and top never move).
TBounds relativeRectToPixels(const TBounds& rect, QSize reference, bool clamp);
TBounds pixelRectToRelative(const TBounds& rect, QSize reference, bool clamp);

// The rectangle covering left .. left + width - 1 (Qt's right edge is inclusive).
QRect boundsToRect(const TBounds& bounds);
TBounds rectToBounds(const QRect& rect);
