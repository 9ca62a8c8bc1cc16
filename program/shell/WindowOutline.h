#pragma once
// The main window's outline: a rectangle from (0, 0) to (width + 1, height + 1) whose corners are cut
// by ellipses of 9 x 9 pixels, so the window has the same rounded corners at every size.
#include <QRegion>

QRegion roundedWindowOutline(int width, int height);
