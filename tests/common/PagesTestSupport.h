#pragma once
// Mouse events sent straight to a widget (no QtTest in the test programs).
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace pagestest {

inline void sendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint pos,
    Qt::MouseButtons held = Qt::NoButton)
{
    const QPointF local(pos);
    QMouseEvent event(type, local, w->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

inline void press(QWidget* w, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(w, QEvent::MouseButtonPress, button, pos, button);
}

inline void release(QWidget* w, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(w, QEvent::MouseButtonRelease, button, pos, Qt::NoButton);
}

inline void moveHeld(QWidget* w, QPoint pos)
{
    sendMouse(w, QEvent::MouseMove, Qt::NoButton, pos, Qt::LeftButton);
}

inline void click(QWidget* w, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    press(w, pos, button);
    release(w, pos, button);
}

inline void doubleClick(QWidget* w, QPoint pos)
{
    click(w, pos);
    sendMouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton, pos, Qt::LeftButton);
    release(w, pos);
}

// A drag with the left button from one point to another, in steps.
inline void drag(QWidget* w, QPoint from, QPoint to)
{
    press(w, from);
    moveHeld(w, from + (to - from) / 2);
    moveHeld(w, to);
    release(w, to);
}

} // namespace pagestest
