#include "shared/ControlBounds.h"

#include <QWidget>

TBounds getControlBounds(const QWidget* control)
{
    const QRect g = control->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
}

QSize getControlSize(const QWidget* control)
{
    return control->size();
}
