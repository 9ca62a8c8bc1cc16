#pragma once
// The library's pictures, drawn at run time: backgrounds, frames and picture buttons of the welcome,
// about and configuration windows.
#include <QColor>
#include <QImage>
#include <QSize>

// The welcome box: a rounded card on transparency (the transparency gives the window its shape).
QImage welcomeBackground();
// A round start button in its normal, hot or pressed look (look 0, 1, 2).
QImage welcomeStartButton(int look);
QImage aboutBackground();
// A button face of the given size and look with a soft gradient in base.
QImage pictureButtonFace(QSize size, QColor base, int look);
// The configuration window's frame pieces and its page background, drawn once a run.
QImage configFrameLeft();
QImage configFrameTop();
QImage configFrameRight();
QImage configFrameBottom();
QImage configCloseButton(int look);
QImage configPageBackground();
QImage configPressedTwinBack();
// The Skins page's placeholder over the preview: a frame corner on transparency.
QImage configSkinPlaceholder();
