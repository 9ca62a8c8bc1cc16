#pragma once
// A label that stretches its picture over itself as it paints. A label with scaled contents keeps a copy
// of the picture at its own size, as large as the label, for as long as it lives.
#include <QLabel>
#include <QPainter>
#include <QPixmap>

class TStretchedPicture : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QPixmap picture = pixmap();
        if (picture.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), picture);
    }
};
