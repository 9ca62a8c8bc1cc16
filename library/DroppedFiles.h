#pragma once
// Files dropped onto a dialog.
#include <QString>

class QMimeData;

// The first local file of a drop; empty when it holds none.
QString firstDroppedFile(const QMimeData* data);
