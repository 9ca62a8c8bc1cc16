/*
 * A self-drawn button whose colours, caption alignment, margins and optional tiled background are
 * set through setters that repaint it. The mouse handlers keep the pressed, hovered and
 * latched-down flags and repaint at once; paintEvent derives the face colour, caption colour and
 * bevel from these flags. A click is reported only on a release inside the widget after a press
 * there, and the raw mouse events are re-emitted as signals.
 */
#include "shared/QWColorButton.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

TQWColorButton::TQWColorButton(QWidget* owner)
    : QWidget(owner)
{
    resize(24, 24);
}

void TQWColorButton::setAlignment(TAlignment value)
{
    setAndRepaint(alignment_, value);
}

void TQWColorButton::setBackBitmap(const QImage& picture)
{
    // Stores its own copy, so later changes to the caller's image do not show on the button.
    backBitmap_ = picture.copy();
    update();
}

void TQWColorButton::setCaption(const QString& text)
{
    setAndRepaint(caption_, text);
}

void TQWColorButton::setDown(bool value)
{
    setAndRepaint(down_, value);
}

void TQWColorButton::setFlat(bool value)
{
    setAndRepaint(flat_, value);
}

void TQWColorButton::setMarginHorizontal(int value)
{
    setAndRepaint(marginHorizontal_, value);
}

void TQWColorButton::setMarginVertical(int value)
{
    setAndRepaint(marginVertical_, value);
}

void TQWColorButton::setColor(const QColor& value)
{
    setAndRepaint(color_, value);
}

void TQWColorButton::setFontColor(const QColor& value)
{
    setAndRepaint(fontColor_, value);
}

void TQWColorButton::paintNow()
{
    // Paints synchronously instead of queueing like update, so the new look is drawn before the
    // signals that follow.
    repaint();
}

void TQWColorButton::paintEvent(QPaintEvent*)
{
    enum class Bevel { NONE, RAISED, SUNKEN };
    QColor face;
    QColor text;
    Bevel bevel;
    // A press in progress and a latched down state both draw the pressed look.
    const bool pressed = pushedDown_ || down_;
    if (pressed) {
        face = downColor_;
        text = downFontColor_;
        bevel = Bevel::SUNKEN;
    } else if (mouseOver_ && hotTrack_) {
        face = hotColor_;
        text = hotFontColor_;
        bevel = Bevel::RAISED;
    } else {
        face = color_;
        text = fontColor_;
        // A flat button shows a bevel only while hovered; flat and not hovered gives no border.
        bevel = mouseOver_ || !flat_ ? Bevel::RAISED : Bevel::NONE;
    }

    QPainter painter(this);
    painter.setFont(font());
    const int w = width();
    const int h = height();
    // A picture covers the face in every state, whatever the state's colour.
    if (backBitmap_.width() != 0 && backBitmap_.height() != 0)
        painter.drawTiledPixmap(rect(), QPixmap::fromImage(backBitmap_));
    else
        painter.fillRect(rect(), face);

    if (bevel != Bevel::NONE) {
        const QColor white(255, 255, 255);
        const QColor grey(128, 128, 128);
        // Swapping the two pens turns the raised border into a sunken one: white top-left and grey
        // bottom-right when raised, the reverse when sunken.
        const QColor light = bevel == Bevel::RAISED ? white : grey;
        const QColor dark = bevel == Bevel::RAISED ? grey : white;
        painter.setPen(light);
        painter.drawLine(0, 0, w - 1, 0);
        painter.drawLine(0, 0, 0, h - 1);
        painter.setPen(dark);
        painter.drawLine(0, h - 1, w - 1, h - 1);
        painter.drawLine(w - 1, 0, w - 1, h - 1);
    }

    // The caption keeps the horizontal margin on both sides, e.g. width 24 with margin 2 gives x
    // 2..21.
    QRect captionRect(QPoint(marginHorizontal_, 0), QPoint(w - marginHorizontal_ - 1, h - 1));
    // Shifted one pixel right and down while pressed, so the text seems to sink with the face.
    if (pressed)
        captionRect.translate(1, 1);
    // "&" marks the shortcut letter and "&&" stands for one "&", as in every other caption.
    int flags = Qt::AlignVCenter | Qt::TextSingleLine
        | (style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this) ? Qt::TextShowMnemonic
                                                                           : Qt::TextHideMnemonic);
    switch (alignment_) {
    case LEFTJUSTIFY: flags |= Qt::AlignLeft; break;
    case RIGHTJUSTIFY: flags |= Qt::AlignRight; break;
    case CENTER: flags |= Qt::AlignHCenter; break;
    }
    painter.setPen(text);
    painter.drawText(captionRect, flags, caption_);
}

void TQWColorButton::mousePressEvent(QMouseEvent* event)
{
    pushedDown_ = true;
    paintNow();
    emit OnMouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void TQWColorButton::mouseMoveEvent(QMouseEvent* event)
{
    paintNow();
    emit OnMouseMove(event->modifiers(), event->position().toPoint());
}

void TQWColorButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The click comes before the mouse-up steps, and only for a press that began here and ends here.
    const QPoint position = event->position().toPoint();
    // A press that ends outside the button gives no click but still clears the pressed state
    // below.
    if (pushedDown_ && rect().contains(position))
        emit onclick();
    // A latching button toggles its down state on every release, inside or outside.
    if (latching_)
        down_ = !down_;
    pushedDown_ = false;
    paintNow();
    emit OnMouseUp(event->button(), event->modifiers(), position);
}

void TQWColorButton::enterEvent(QEnterEvent*)
{
    mouseOver_ = true;
    paintNow();
}

void TQWColorButton::leaveEvent(QEvent*)
{
    mouseOver_ = false;
    paintNow();
}

void TQWColorButton::changeEvent(QEvent* event)
{
    // A font change repaints the button because paintEvent draws with the widget font.
    if (event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}
