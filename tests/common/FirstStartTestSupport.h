/*
 * Provides a gtest printer that shows a failing QStringList one quoted entry per line, a shell
 * launcher that records requests instead of acting on them, and a fixture with its own data folder
 * and scripted message boxes. RecordingLauncher installs itself as the platform launcher when
 * built and removes itself when destroyed, so it must outlive any code that launches.
 * DataFolderTest paths are relative to the temporary folder, whose path ends with a slash.
 */
#pragma once
#include "common/QtPrinters.h"
#include "common/TestFiles.h"
#include "platform/FileFaults.h"
#include "platform/FileSystem.h"
#include "platform/MessageBoxes.h"
#include "platform/ShellLauncher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '{';
    for (const QString& text : list)
        *out << "\n  \"" << text.toStdString() << '"';
    *out << '}';
}

// Records what would have been shown in the file manager.
class RecordingLauncher : public platform::ShellLauncher {
public:
    RecordingLauncher() { platform::setShellLauncher(this); }
    ~RecordingLauncher() override { platform::setShellLauncher(nullptr); }
    bool openUrl(const QUrl& url) override
    {
        shown << url.toString();
        return true;
    }
    bool startProgram(const QString& program, const QStringList&, const QString&) override
    {
        shown << program;
        return true;
    }
    bool showInFileManager(const QUrl& item, bool select) override
    {
        // Entries read "select " or "show " followed by the local path, so a test can tell a
        // selected item from a shown folder.
        shown << (select ? QStringLiteral("select ") : QStringLiteral("show ")) + item.toLocalFile();
        return true;
    }
    QStringList shown;
};

// A data folder of its own, message boxes scripted, no file faults left behind.
class DataFolderTest : public ::testing::Test {
protected:
    void TearDown() override { platform::clearFileFaults(); }

    QString data() const { return tmp.path() + u'/'; }
    void write(const QString& relative, const QByteArray& bytes = "content\r\n")
    {
        const QString path = data() + relative;
        // Missing parent folders are made first, so a nested relative path can be written in one
        // call.
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(writeBytes(path, bytes));
    }
    QByteArray read(const QString& relative) const { return bytesOrMissing(data() + relative); }
    bool exists(const QString& relative) const { return QFileInfo::exists(data() + relative); }
    QStringList entries(const QString& relative = QString()) const
    {
        // Lists files and folders alike, sorted by name, without . and ..
        return QDir(data() + relative).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir tmp;
    platform::ScriptedMessageBoxes boxes;
};
