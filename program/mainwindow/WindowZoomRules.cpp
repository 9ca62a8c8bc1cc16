/*
 * Converts a zoom in ten-thousandths of the screen to a pixel length and back, keeping a stored
 * zoom that still matches.
 */
#include "mainwindow/WindowZoomRules.h"

#include <cmath>

int windowLengthOfZoom(int screenLength, int32_t zoom)
{
    return int(std::nearbyint(double(screenLength) * zoom / 10000.0));
}

int32_t zoomOfWindowLength(int length, int screenLength, int32_t stored)
{
    if (screenLength <= 0 || length == windowLengthOfZoom(screenLength, stored))
        return stored;
    return int32_t(int64_t(length) * 10000 / screenLength);
}
