#pragma once
// Makes sure every category file and column file exists, so that loading, switching categories and
// the backup always find a file: an eleven-line empty category file for each missing category, the
// default column for each missing column file. Existing files are never touched.
#include "shared/LoadSaveColumn.h"

#include <QString>
#include <functional>

// Runs once per run: does nothing while missingFilesCompleted is set, and sets it when every category
// file exists afterwards (a failure leaves it clear, so the next call tries again). saveErrorReported:
// the writers' shared flag (no retry wait once a failure was reported). columnCreated receives a
// column written from its defaults, so the caller's column data match the new file.
void completeAllMissingFiles(const QString& dataPath, bool& missingFilesCompleted, bool saveErrorReported,
    const std::function<void(int column, const TColumn& data)>& columnCreated);
