#pragma once
// Data files are 8-bit text in the Windows-1252 code page.
#include "platform/FileSystem.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {
// Characters that Windows-1252 cannot hold become '?'.
QByteArray toAnsi(QStringView text);
QString fromAnsi(QByteArrayView bytes);
// Splits text into lines: CR LF, a lone CR and a lone LF each end one line; a final line end adds no
// empty line.
QStringList splitLines(QStringView text);
// Reads a whole file as Windows-1252 lines; false when it cannot be read. readTime as for readFileBytes.
bool readAnsiLines(const QString& path, QStringList& lines, std::optional<FileTime>* readTime = nullptr);
} // namespace platform
