#pragma once
#include <cstdint>

// A rectangle as left, top, width, height. Stored rectangles are in relative units
// (1/10000 of a reference size); the conversion functions also use it for pixels.
struct TBounds {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;

    friend bool operator==(const TBounds&, const TBounds&) = default;
};
