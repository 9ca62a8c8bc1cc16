#pragma once
// Cutting a strip of equal pictures into an image list, as the category buttons draw from one: the
// skin's "Buttons.Bmp" holds ten 100 x 25 looks stacked (normal, save indicator, red .. aqua).
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>

inline constexpr int STRIP_CELL_WIDTH = 100;
inline constexpr int STRIP_CELL_HEIGHT = 25;
inline constexpr int STRIP_CELLS = 10;

// Cuts graphic into cells of the given size, row by row, each with a mask that leaves out the colour of
// the graphic's bottom-left pixel. A dimension that is not a multiple of the cell is padded with that
// colour and the graphic centred. count below 1 takes every whole cell. An empty graphic or cell gives
// an empty list (the caller keeps its pictures).
QList<QPixmap> SetImageList(const QImage& graphic, QSize cell, int count);

// The ten looks of a strip scaled to a button's size (ZoomButtonsAndInsertInImageList's pictures);
// empty when the button or the strip has no area.
QList<QPixmap> zoomedButtonPictures(const QImage& strip, QSize button);

// Row 1..10 of the strip (the 100 x 25 picture) stretched to size, its mask colour transparent: a
// colour button's back picture.
QImage stripRowPicture(const QImage& strip, int row, QSize size);
