#pragma once
// Reading a file's bytes in tests: an unreadable or missing file reads as empty.
#include <QByteArray>
#include <QFile>
#include <QString>

inline QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
