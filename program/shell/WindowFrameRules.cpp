/*
 * Computes the frame's sizing and moving geometry, without widgets or stored state.
 * sizedWindowGeometry moves only the edges named by the zone, one axis at a time, and keeps the
 * size within bounds. snappedWindowPosition pulls the window's near or far edge onto the work
 * area's edge on each axis when it comes within the distance.
 */
#include "shell/WindowFrameRules.h"

#include "pages/FrameZones.h"

#include <algorithm>
#include <cstdlib>

namespace {

// One axis: the low or the high edge moves; the other one stays.
void sizeAxis(int& low, int& length, int delta, bool movesLow, bool movesHigh, int minimum, int maximum)
{
    // The high edge follows the pointer: the length grows by delta within the bounds, and low
    // stays where it was.
    if (movesHigh) {
        length = std::clamp(length + delta, minimum, maximum);
    } else if (movesLow) {
        const int high = low + length;
        length = std::clamp(length - delta, minimum, maximum);
        low = high - length;
    }
}

int snapAxis(int start, int length, int areaStart, int areaLength, int distance)
{
    // The start edge is tested first, so a window within distance of both edges snaps to the
    // start. Example: length 300 in the area 0..1920, start 1615 ends at 1915 and snaps to 1620.
    if (std::abs(start - areaStart) <= distance)
        return areaStart;
    const int areaEnd = areaStart + areaLength;
    if (std::abs(start + length - areaEnd) <= distance)
        return areaEnd - length;
    return start;
}

} // namespace

QRect sizedWindowGeometry(int zone, const QRect& start, QPoint delta, QSize minimum, QSize maximum)
{
    const bool left = zone == ZONE_LEFT || zone == ZONE_TOP_LEFT || zone == ZONE_BOTTOM_LEFT;
    const bool right = zone == ZONE_RIGHT || zone == ZONE_TOP_RIGHT || zone == ZONE_BOTTOM_RIGHT;
    const bool top = zone == ZONE_TOP || zone == ZONE_TOP_LEFT || zone == ZONE_TOP_RIGHT;
    const bool bottom = zone == ZONE_BOTTOM || zone == ZONE_BOTTOM_LEFT || zone == ZONE_BOTTOM_RIGHT;
    int x = start.x();
    int y = start.y();
    int w = start.width();
    int h = start.height();
    // std::max keeps the clamp's upper bound from falling below its lower one when maximum is
    // smaller than minimum.
    sizeAxis(x, w, delta.x(), left, right, minimum.width(), std::max(minimum.width(), maximum.width()));
    sizeAxis(y, h, delta.y(), top, bottom, minimum.height(), std::max(minimum.height(), maximum.height()));
    return QRect(x, y, w, h);
}

QPoint snappedWindowPosition(QPoint wanted, QSize size, const QRect& workArea, int distance)
{
    // An empty work area turns snapping off, and the wanted position is returned unchanged.
    if (workArea.isEmpty())
        return wanted;
    return QPoint(snapAxis(wanted.x(), size.width(), workArea.x(), workArea.width(), distance),
        snapAxis(wanted.y(), size.height(), workArea.y(), workArea.height(), distance));
}
