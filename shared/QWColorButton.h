#pragma once
// A small owner-drawn push button: a flat face in a colour (or tiled with a picture), a one-pixel bevel
// and a one-line caption, with normal, hot, pressed and latched-down looks.
#include <QColor>
#include <QImage>
#include <QWidget>

class TQWColorButton : public QWidget {
    Q_OBJECT
public:
    enum TAlignment { LEFTJUSTIFY, RIGHTJUSTIFY, CENTER };

    explicit TQWColorButton(QWidget* owner = nullptr);

    TAlignment alignment() const { return alignment_; }
    void setAlignment(TAlignment value);
    // The button keeps its own copy of the picture.
    const QImage& backBitmap() const { return backBitmap_; }
    void setBackBitmap(const QImage& picture);
    QString caption() const { return caption_; }
    void setCaption(const QString& text);
    bool latching() const { return latching_; }
    void setLatching(bool value) { latching_ = value; }
    bool down() const { return down_; }
    void setDown(bool value);
    bool flat() const { return flat_; }
    void setFlat(bool value);
    int marginHorizontal() const { return marginHorizontal_; }
    void setMarginHorizontal(int value);
    // Stored only; the painting does not use it.
    int marginVertical() const { return marginVertical_; }
    void setMarginVertical(int value);
    QColor color() const { return color_; }
    void setColor(const QColor& value);
    // The caption colour of the normal look (the font's colour).
    QColor fontColor() const { return fontColor_; }
    void setFontColor(const QColor& value);
    // These show at the next painting.
    bool hotTrack() const { return hotTrack_; }
    void setHotTrack(bool value) { hotTrack_ = value; }
    QColor hotColor() const { return hotColor_; }
    void setHotColor(const QColor& value) { hotColor_ = value; }
    QColor downColor() const { return downColor_; }
    void setDownColor(const QColor& value) { downColor_ = value; }
    QColor hotFontColor() const { return hotFontColor_; }
    void setHotFontColor(const QColor& value) { hotFontColor_ = value; }
    QColor downFontColor() const { return downFontColor_; }
    void setDownFontColor(const QColor& value) { downFontColor_ = value; }

    bool pushedDown() const { return pushedDown_; }
    bool mouseOver() const { return mouseOver_; }

signals:
    void onclick(); // only for a press that began on the button and was released on it
    void OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    void OnMouseMove(Qt::KeyboardModifiers modifiers, QPoint position);
    void OnMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void paintNow();
    template <class T> void setAndRepaint(T& field, const T& value)
    {
        if (field != value) {
            field = value;
            update();
        }
    }

    TAlignment alignment_ = CENTER;
    QImage backBitmap_;
    QString caption_;
    bool latching_ = false;
    bool down_ = false;
    bool flat_ = true;
    int marginHorizontal_ = 8;
    int marginVertical_ = 4;
    QColor color_{192, 192, 192};
    QColor fontColor_{0, 0, 0};
    bool hotTrack_ = true;
    QColor hotColor_{255, 255, 0};
    QColor downColor_{169, 169, 169};
    QColor hotFontColor_{255, 0, 0};
    QColor downFontColor_{0, 0, 0};
    bool pushedDown_ = false;
    bool mouseOver_ = false;
};
