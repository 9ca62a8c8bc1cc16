#include "shell/PictureStrip.h"

#include <QPainter>

QList<QPixmap> SetImageList(const QImage& graphic, QSize cell, int count)
{
    const int cw = cell.width(), ch = cell.height();
    if (graphic.isNull() || cw < 1 || ch < 1)
        return {};
    QImage bitmap = graphic.convertToFormat(QImage::Format_RGB888);
    const QRgb transparent = bitmap.pixel(0, bitmap.height() - 1);
    // Only a dimension that does not fit is padded; padding one that fits would shift every picture
    // behind a blank cell.
    const int padX = bitmap.width() % cw ? cw - bitmap.width() % cw : 0;
    const int padY = bitmap.height() % ch ? ch - bitmap.height() % ch : 0;
    if (padX || padY) {
        QImage padded(bitmap.width() + padX, bitmap.height() + padY, QImage::Format_RGB888);
        padded.fill(QColor::fromRgb(transparent));
        QPainter painter(&padded);
        painter.drawImage(padX / 2, padY / 2, bitmap);
        painter.end();
        bitmap = padded;
    }
    const int columns = bitmap.width() / cw, rows = bitmap.height() / ch;
    if (count < 1)
        count = columns * rows;
    QList<QPixmap> list;
    for (int k = 0; k < count && k < columns * rows; ++k) {
        // The transparent colour becomes transparency: the mask of the cell.
        QImage piece
            = bitmap.copy((k % columns) * cw, (k / columns) * ch, cw, ch).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < ch; ++y) {
            auto* line = reinterpret_cast<QRgb*>(piece.scanLine(y));
            for (int x = 0; x < cw; ++x)
                if ((line[x] & RGB_MASK) == (transparent & RGB_MASK))
                    line[x] = 0;
        }
        list << QPixmap::fromImage(piece);
    }
    return list;
}

QList<QPixmap> zoomedButtonPictures(const QImage& strip, QSize button)
{
    if (strip.isNull() || button.width() < 1 || button.height() < 1)
        return {};
    // Nearest-pixel scaling keeps the key colour exact, so the masks still find it.
    const QImage stretched
        = strip.scaled(button.width(), STRIP_CELLS * button.height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return SetImageList(stretched, button, STRIP_CELLS);
}

QImage stripRowPicture(const QImage& strip, int row, QSize size)
{
    // The same masked, unsmoothed picture the category buttons draw: a smoothed stretch would blend
    // the mask colour into the edge, and an unmasked one would paint it.
    return zoomedButtonPictures(strip, size).value(row - 1).toImage();
}
