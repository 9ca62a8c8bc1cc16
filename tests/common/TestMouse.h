#pragma once
// Mouse events sent straight to a widget, as the window system would deliver them.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// A left click at the widget's centre: press and release.
inline void click(QWidget* widget)
{
    const QPointF centre = QRectF(widget->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
        {});
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
        {});
    QApplication::sendEvent(widget, &release);
}

// A press, move or release of the left button at a screen point; moves carry the pressed button, as
// during a drag.
inline void sendLeftButton(QWidget* target, QEvent::Type type, QPoint global)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Presses at a point of the widget, moves by (dx, dy) in four steps and releases.
inline void dragBy(QWidget* widget, QPoint at, QPoint by)
{
    const QPoint start = widget->mapToGlobal(at);
    sendLeftButton(widget, QEvent::MouseButtonPress, start);
    for (int step = 1; step <= 4; ++step)
        sendLeftButton(widget, QEvent::MouseMove, start + by * step / 4);
    sendLeftButton(widget, QEvent::MouseButtonRelease, start + by);
}
