#include "shell/WindowOutline.h"

#include <QRect>
#include <cmath>

QRegion roundedWindowOutline(int width, int height)
{
    // The outline reaches one pixel beyond the right and bottom edges, as the window system's rounded
    // rectangles do; the corner ellipse has a radius of 4.5 pixels.
    const int right = width + 1;
    const int bottom = height + 1;
    constexpr double radius = 4.5;
    QRegion outline(0, 0, right, bottom);
    for (int y = 0; y < int(radius); ++y) {
        // How far row y of a corner lies inside the ellipse's bounding square.
        const double dy = radius - (y + 0.5);
        const int cut = int(std::ceil(radius - std::sqrt(radius * radius - dy * dy) - 0.5));
        if (cut <= 0)
            continue;
        outline -= QRegion(0, y, cut, 1);
        outline -= QRegion(right - cut, y, cut, 1);
        outline -= QRegion(0, bottom - 1 - y, cut, 1);
        outline -= QRegion(right - cut, bottom - 1 - y, cut, 1);
    }
    return outline;
}
