#pragma once
// The window's size as a share of the screen (User.xml keeps it in 1/10000 of the screen's width and height).
#include <cstdint>

// The window's length for a zoom on a screen of that length, rounded half to even.
int windowLengthOfZoom(int screenLength, int32_t zoom);
// The zoom to keep for a window of that length: the stored one while the window has the length it gives,
// else the length's share, truncated. Taken back from the length alone, a zoom that does not divide the
// screen drifts at every start (9000 of 1366 pixels is 1229, and 1229 pixels are 8997).
int32_t zoomOfWindowLength(int length, int screenLength, int32_t stored);
