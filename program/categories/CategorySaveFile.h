#pragma once
// Writing a category file so that its name always holds a complete file.
#include <QByteArray>
#include <QString>

// Writes bytes to a complete, fsync'ed "<file name>_{GUID}.tmp" beside path, clears this copy's read-only
// lock and renames the copy over path in one step. False on any failure, and where path is locked by
// another copy: path then holds what it held before, with its lock as it was, and the temporary copy is gone.
bool writeCategoryFileAtomically(const QString& path, const QByteArray& bytes);
