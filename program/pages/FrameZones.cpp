/*
 * Turns a point in a frame or the main window into a TFrameZone code, and a zone into its cursor
 * shape. The frame test uses wide edge bands: 20 pixels, and 25 on the right. The window test uses
 * 10-pixel bands. Both give ZONE_OUTSIDE for a point beyond the size.
 */
#include "pages/FrameZones.h"

#include <QRect>

namespace {
constexpr int NEAR_EDGE = 20;
constexpr int NEAR_RIGHT_EDGE = 25;
} // namespace

int hitTestFrameZone(QSize size, QPoint pos)
{
    // QRect(QPoint(0,0), size) covers 0..width-1 and 0..height-1, so a point at x == width is
    // outside.
    if (!QRect(QPoint(0, 0), size).contains(pos))
        return ZONE_OUTSIDE;
    const int x = pos.x();
    const int y = pos.y();
    const int w = size.width();
    const int h = size.height();
    const bool nearTop = y <= NEAR_EDGE;
    const bool nearBottom = h - y <= NEAR_EDGE;
    // Example, frame 200x100 at (10, 90): x <= 20, and 100 - 90 = 10 <= 20, so the result is
    // ZONE_BOTTOM_LEFT.
    if (x <= NEAR_EDGE)
        return nearTop ? ZONE_TOP_LEFT : nearBottom ? ZONE_BOTTOM_LEFT : ZONE_LEFT;
    if (w - x <= NEAR_RIGHT_EDGE)
        return nearTop ? ZONE_TOP_RIGHT : nearBottom ? ZONE_BOTTOM_RIGHT : ZONE_RIGHT;
    if (nearTop)
        return ZONE_TOP;
    if (nearBottom)
        return ZONE_BOTTOM;
    return ZONE_INSIDE;
}

int hitTestWindowEdge(QSize size, QPoint pos)
{
    constexpr int EDGE = 10;
    // Example, window 300x200 at (295, 5): 295 >= 290 and 5 <= 10 make ZONE_TOP_RIGHT.
    if (!QRect(QPoint(0, 0), size).contains(pos))
        return ZONE_OUTSIDE;
    const bool left = pos.x() <= EDGE;
    const bool right = pos.x() >= size.width() - EDGE;
    const bool top = pos.y() <= EDGE;
    const bool bottom = pos.y() >= size.height() - EDGE;
    // The bottom corners are tested before the top ones. In a window 20 pixels high or less, where
    // top and bottom both hold, a corner point therefore counts as bottom.
    if (left && bottom)
        return ZONE_BOTTOM_LEFT;
    if (right && bottom)
        return ZONE_BOTTOM_RIGHT;
    if (left && top)
        return ZONE_TOP_LEFT;
    if (right && top)
        return ZONE_TOP_RIGHT;
    if (left)
        return ZONE_LEFT;
    if (right)
        return ZONE_RIGHT;
    if (top)
        return ZONE_TOP;
    if (bottom)
        return ZONE_BOTTOM;
    return ZONE_INSIDE;
}

Qt::CursorShape zoneCursor(int zone)
{
    switch (zone) {
    case ZONE_TOP_LEFT:
    case ZONE_BOTTOM_RIGHT: return Qt::SizeFDiagCursor;
    case ZONE_TOP_RIGHT:
    case ZONE_BOTTOM_LEFT: return Qt::SizeBDiagCursor;
    case ZONE_TOP:
    case ZONE_BOTTOM: return Qt::SizeVerCursor;
    case ZONE_RIGHT:
    case ZONE_LEFT: return Qt::SizeHorCursor;
    case ZONE_INSIDE: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
    }
}
