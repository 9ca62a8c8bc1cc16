/*
 * Draws a button made only of pictures, picking one of three by its look. Mouse enter, leave,
 * press and release move the look between NORMAL, HOT and PRESSED. A left release inside the
 * widget emits clicked. Each change of look repaints through update, and any caption is drawn
 * centred over the picture.
 */
#include "library/PictureButton.h"

#include <QMouseEvent>
#include <QPainter>

TPictureButton::TPictureButton(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    // WA_Hover makes the widget receive the enter and leave events that switch the look to and
    // from HOT.
    setAttribute(Qt::WA_Hover);
}

void TPictureButton::setPictures(const QImage& normal, const QImage& hot, const QImage& pressed)
{
    pictures_[NORMAL] = normal;
    pictures_[HOT] = hot;
    pictures_[PRESSED] = pressed;
    update();
}

void TPictureButton::setCaption(const QString& text)
{
    caption_ = text;
    update();
}

void TPictureButton::setLook(TLook look)
{
    // Only a real change repaints, so setting the same look again costs no redraw.
    if (look_ != look) {
        look_ = look;
        update();
    }
}

void TPictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A disabled button shows the NORMAL picture, whatever look the mouse last set.
    const QImage& picture = pictures_[isEnabled() ? look_ : NORMAL];
    if (!picture.isNull())
        painter.drawImage(rect(), picture);
    if (!caption_.isEmpty()) {
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter, caption_);
    }
}

void TPictureButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setLook(PRESSED);
}

void TPictureButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A press dragged off the button and released outside returns to NORMAL and emits nothing.
    const bool inside = rect().contains(event->position().toPoint());
    setLook(inside ? HOT : NORMAL);
    if (inside)
        emit clicked();
}

void TPictureButton::enterEvent(QEnterEvent*)
{
    setLook(HOT);
}

void TPictureButton::leaveEvent(QEvent*)
{
    setLook(NORMAL);
}
