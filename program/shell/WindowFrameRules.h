#pragma once
// The arithmetic of the borderless window's own sizing and moving, apart from the widgets.
#include <QPoint>
#include <QRect>
#include <QSize>

// The window's geometry after the pointer moved by delta since a sizing drag began in zone (a
// TFrameZone edge or corner) with the window at start. The edges that the zone does not name stay
// where they were, and the size stays within minimum and maximum, so a drag past the minimum stops
// the moving edge instead of pushing the window away.
QRect sizedWindowGeometry(int zone, const QRect& start, QPoint delta, QSize minimum, QSize maximum);

// The top-left corner for a window of this size moved to wanted: an edge that comes within distance
// pixels of an edge of the screen's work area snaps onto it.
QPoint snappedWindowPosition(QPoint wanted, QSize size, const QRect& workArea, int distance = 10);
