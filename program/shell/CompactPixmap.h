#pragma once
// Pictures held for drawing in the least memory that draws the same pixels.
#include <QImage>
#include <QPixmap>

// An opaque picture keeps three bytes a pixel instead of the screen's four; one with transparency
// stays as the screen holds it.
QPixmap compactPixmap(const QImage& picture);
// The picture in the form compactPixmap holds it; compactPixmap of that form takes it as it is.
QImage compactImage(const QImage& picture);
