/*
 * Reads a widget's pixel geometry, relative to its parent, and its size.
 */
#include "shared/ControlBounds.h"

#include "shared/CoordinatesLibrary.h"

#include <QWidget>

TBounds getControlBounds(const QWidget* control)
{
    return rectToBounds(control->geometry());
}

QSize getControlSize(const QWidget* control)
{
    return control->size();
}
