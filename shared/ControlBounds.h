#pragma once
// A control's place in pixels, for the relative-unit conversions of shared/CoordinatesLibrary.h.
#include "shared/Bounds.h"

#include <QSize>

class QWidget;

TBounds getControlBounds(const QWidget* control); // relative to its parent
QSize getControlSize(const QWidget* control);
