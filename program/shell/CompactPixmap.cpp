#include "shell/CompactPixmap.h"

QPixmap compactPixmap(const QImage& picture)
{
    if (picture.hasAlphaChannel() || picture.depth() != 32)
        return QPixmap::fromImage(picture);
    return QPixmap::fromImage(picture.convertToFormat(QImage::Format_RGB888), Qt::NoFormatConversion);
}
