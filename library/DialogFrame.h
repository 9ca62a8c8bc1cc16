#pragma once
// The library's windows that have no window buttons. A window manager's title bar brings buttons of its
// own whatever the window asks for (openbox puts them on every title bar it draws), so these windows have
// no title bar; one whose look is a single border draws that line itself.
#include <Qt>

class QWidget;

inline constexpr Qt::WindowFlags kWindowWithoutButtons = Qt::Dialog | Qt::FramelessWindowHint;

// A line of one pixel around window, above its controls, following the window's size.
void addSingleBorder(QWidget* window);
