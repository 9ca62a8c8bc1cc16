#pragma once
// Where a point lies in a draggable frame, and the cursor that shows it. One test serves the
// freeform frames, the appointment grid's pictures and the next-appointment bar, so that every
// frame of the window sizes and moves alike.
#include <QPoint>
#include <QSize>
#include <Qt>

// Zones: 1 top-left, 2 top, 3 top-right, 4 right, 5 bottom-right, 6 bottom, 7 bottom-left, 8 left,
// 9 inside, 0 outside.
enum TFrameZone {
    ZONE_OUTSIDE = 0,
    ZONE_TOP_LEFT = 1,
    ZONE_TOP = 2,
    ZONE_TOP_RIGHT = 3,
    ZONE_RIGHT = 4,
    ZONE_BOTTOM_RIGHT = 5,
    ZONE_BOTTOM = 6,
    ZONE_BOTTOM_LEFT = 7,
    ZONE_LEFT = 8,
    ZONE_INSIDE = 9,
};

// Near an edge means at most 20 pixels from it, at most 25 from the right edge (client coordinates
// of a frame of this size). The left edge wins over the right and the top over the bottom, so a
// frame too small for both still sizes from its left and top.
int hitTestFrameZone(QSize size, QPoint pos);

// The borderless main window's sizing zones: within 10 pixels of an edge (11 pixels deep), the corners
// before the edges; ZONE_INSIDE elsewhere, ZONE_OUTSIDE beyond the window. The window's frame is thin,
// so the deeper zones of the panels above would take its pictures' clicks.
int hitTestWindowEdge(QSize size, QPoint pos);

// The cursor of a zone (zoneCursors): diagonal sizing at the corners, straight sizing at the
// edges, a hand inside, the arrow outside.
Qt::CursorShape zoneCursor(int zone);
