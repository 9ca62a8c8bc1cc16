#include "pages/FrameZones.h"

namespace {
constexpr int NEAR_EDGE = 20;
constexpr int NEAR_RIGHT_EDGE = 25;
} // namespace

int hitTestFrameZone(QSize size, QPoint pos)
{
    const int x = pos.x();
    const int y = pos.y();
    const int w = size.width();
    const int h = size.height();
    if (x < 0 || y < 0 || x >= w || y >= h)
        return ZONE_OUTSIDE;
    const bool nearTop = y <= NEAR_EDGE;
    const bool nearBottom = h - y <= NEAR_EDGE;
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
