/*
 * Gives each test a private temporary folder with helpers to write, read and list files in it, and
 * clears injected file faults before and after each test.
 */
#pragma once
// A private folder per test and no faults left over from another test.
#include "common/TestFiles.h"
#include "platform/FileFaults.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class FolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::clearFileFaults();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { platform::clearFileFaults(); }

    QString path(const QString& name) const { return dir.filePath(name); }

    void put(const QString& name, const QByteArray& bytes) const { ASSERT_TRUE(writeBytes(path(name), bytes)); }

    QByteArray get(const QString& name) const { return bytesOrMissing(path(name)); }

    // Lists only files, hidden ones included, sorted by name; subfolders are left out.
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir dir;
};
