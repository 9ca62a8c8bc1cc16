#pragma once
// The library's windows that have no window buttons. A window manager's title bar brings buttons of its
// own whatever the window asks for (openbox puts them on every title bar it draws), so these windows have
// no title bar of the window manager; one whose look is a single border with a caption draws both itself.
#include <QPoint>
#include <QSize>
#include <Qt>

class QWidget;

inline constexpr Qt::WindowFlags kWindowWithoutButtons = Qt::Dialog | Qt::FramelessWindowHint;

// The caption bar a window draws for itself: this high, its text the window's title.
inline constexpr int kCaptionHeight = 22;
// Where the client area of a window with a caption starts: inside the line, below the caption bar.
inline constexpr QPoint kClientOrigin(1, 1 + kCaptionHeight);

// A single border with a caption and no window buttons: the window gets the size of a client area of
// clientSize with the caption bar (its title, following every change; a press there drags the window)
// above it and the line around both. Returns the client area (object name "clientArea"): the window's
// controls go there, placed in its coordinates.
QWidget* addCaptionAndSingleBorder(QWidget* window, QSize clientSize);
