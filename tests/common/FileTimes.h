#pragma once
// Setting a file's modification time in tests, instead of waiting for the file system's clock.
#include <QDateTime>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// Moves the file's modification time a second past the one it has, as if it were written later: another
// copy's write then shows as a change without waiting for the clock to tick.
inline void moveFileTimeOn(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QDateTime written = file.fileTime(QFileDevice::FileModificationTime);
    ASSERT_TRUE(file.setFileTime(written.addSecs(1), QFileDevice::FileModificationTime)) << path.toStdString();
}
