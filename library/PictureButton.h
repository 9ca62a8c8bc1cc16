#pragma once
// A button that is only a picture, with its own pictures for the mouse over it and for a press.
#include <QImage>
#include <QString>
#include <QWidget>

class TPictureButton : public QWidget {
    Q_OBJECT
public:
    enum TLook { NORMAL, HOT, PRESSED };
    explicit TPictureButton(QWidget* parent = nullptr);

    void setPictures(const QImage& normal, const QImage& hot, const QImage& pressed);
    // A caption drawn over the picture; its font is the widget's.
    void setCaption(const QString& text);
    QString caption() const { return caption_; }
    TLook look() const { return look_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setLook(TLook look);

    QImage pictures_[3];
    QString caption_;
    TLook look_ = NORMAL;
};
