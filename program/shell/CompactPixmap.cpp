/*
 * Converts an opaque 32-bit picture to 24-bit RGB and builds the pixmap without further
 * conversion. Any other picture passes through unchanged.
 */
#include "shell/CompactPixmap.h"

QImage compactImage(const QImage& picture)
{
    if (picture.hasAlphaChannel() || picture.depth() != 32)
        return picture;
    return picture.convertToFormat(QImage::Format_RGB888);
}

QPixmap compactPixmap(const QImage& picture)
{
    const QImage compact = compactImage(picture);
    if (compact.format() == QImage::Format_RGB888)
        return QPixmap::fromImage(compact, Qt::NoFormatConversion);
    return QPixmap::fromImage(compact);
}
