#pragma once
// A left click sent straight to the centre of a widget, press and release, as the window system would
// deliver it.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

inline void click(QWidget* widget)
{
    const QPointF centre = QRectF(widget->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(widget, &release);
}
