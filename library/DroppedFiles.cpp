/*
 * Returns the path of the first local-file URL in a drop, skipping remote URLs.
 */
#include "library/DroppedFiles.h"

#include <QMimeData>
#include <QUrl>

QString firstDroppedFile(const QMimeData* data)
{
    if (!data)
        return QString();
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return QString();
}
