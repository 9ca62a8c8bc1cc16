#pragma once
// The shown page on paper: its picture, in colour or in 16 greys, stretched onto one landscape page.
#include <QImage>
#include <QSize>
#include <QString>

class QPainter;

// A picture of 16 grey levels (entry i is grey i × 17), each pixel the nearest grey.
QImage sixteenGreys(const QImage& picture);
// The picture's size on the page: the page width when the picture is relatively wider than the page, else
// the page height, the other side in proportion (integer multiply-divide).
QSize fitOnPage(QSize picture, QSize page);
// Stretches the whole picture into the rectangle.
void DrawImage(QPainter& painter, const QRect& rectangle, const QImage& bitmap);
// The picture on one landscape page of a printer of the printer seam, behind the hourglass; false when the
// printer could not be opened or failed.
bool PrintBitmap(const QImage& bitmap, const QString& documentTitle);
