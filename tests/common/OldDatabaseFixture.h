/*
 * Gives each test a temporary folder filled with copies of the fixture's files, with the loaders'
 * retry waits made instant, plus helpers to read, write and parse files there. SetUp checks the
 * folder, installs a do-nothing wait hook and then fills the folder. TearDown clears injected file
 * faults and the hook. category() reads a file as ANSI text, finds the root tag line and parses
 * the lines after it.
 */
#pragma once
// The older-database fixture (tests/data/olddb, made by olddb-make.py) and a data folder holding it.
#include "categories/CategoryContent.h"
#include "categories/CategoryFileLines.h"
#include "categories/CategoryFileReader.h"
#include "platform/AnsiText.h"
#include "platform/FileFaults.h"
#include "platform/Hourglass.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline QString oldDatabaseFixture()
{
    // CV_SOURCE_DIR is pasted into the literal, and the path ends with a slash, so names are
    // joined to it directly.
    return QStringLiteral(CV_SOURCE_DIR "/tests/data/olddb/");
}

class OldDatabaseFolder : public ::testing::Test {
protected:
    QTemporaryDir tmp;

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        platform::setWaitHook([](int) {}); // loaders wait before they retry a missing file
        refill();
    }
    // The folder holds the fixture and nothing else.
    void refill()
    {
        // Removing first lets a test call refill again to undo its own writes and deletes; files a
        // test added are removed too.
        for (const QString& name : files())
            QFile::remove(data() + name);
        for (const QString& name : QDir(oldDatabaseFixture()).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(oldDatabaseFixture() + name, data() + name)) << name.toStdString();
    }
    static QByteArray fixture(const QString& name)
    {
        QFile file(oldDatabaseFixture() + name);
        // A missing fixture file reads as empty instead of failing the test.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void TearDown() override
    {
        platform::clearFileFaults();
        platform::setWaitHook({});
    }

    QString data() const { return tmp.path() + u'/'; }
    QStringList files() const { return QDir(tmp.path()).entryList(QDir::Files, QDir::Name); }
    QByteArray read(const QString& name) const
    {
        QFile file(data() + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile file(data() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A category file as LoadCategory reads it.
    TCategoryContent category(const QString& name) const
    {
        const QStringList lines = platform::splitLines(platform::fromAnsi(read(name)));
        TCategoryContent content;
        // indexOf gives -1 when the root tag line is absent; mid(0) then parses every line, while
        // EXPECT_GE reports the miss.
        const qsizetype root = lines.indexOf(u'<' + CATEGORY_ROOT_NAME.toString() + u'>');
        EXPECT_GE(root, 0) << name.toStdString();
        EXPECT_EQ(parseCategoryFile(lines.mid(root + 1), content), RESULT_LOADSAVEOKAY) << name.toStdString();
        return content;
    }
};
