#pragma once
// Helpers for the settings-file tests: a private data folder, files written from lines, golden files and
// single values patched into a file.
#include "platform/AnsiText.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace settingstest {

inline QString goldenPath(const QString& name)
{
    return QStringLiteral(CV_SOURCE_DIR "/tests/shared/golden/") + name;
}

inline QString dataPath(const QString& name)
{
    return QStringLiteral(CV_SOURCE_DIR "/tests/shared/data/") + name;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Lines of a data file as Windows-1252 text (line ends dropped).
inline QStringList fileLines(const QString& path)
{
    QStringList lines;
    platform::readAnsiLines(path, lines);
    return lines;
}

inline void writeLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += platform::toAnsi(line) + "\r\n";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Replaces the value of the line that holds the start tag <tag>; the line must exist.
inline QStringList withValue(QStringList lines, const QString& tag, const QString& value)
{
    const QString start = QLatin1Char('<') + tag + QLatin1Char('>');
    for (QString& line : lines) {
        if (!line.contains(start))
            continue;
        const qsizetype from = line.indexOf(QLatin1String("= \"")) + 3;
        const qsizetype to = line.lastIndexOf(QLatin1String("\" <"));
        line = line.left(from) + value + line.mid(to);
        return lines;
    }
    ADD_FAILURE() << "no line with " << start.toStdString();
    return lines;
}

// Replaces the line that holds the start tag <tag> by `line`.
inline QStringList withLine(QStringList lines, const QString& tag, const QString& line)
{
    const QString start = QLatin1Char('<') + tag + QLatin1Char('>');
    for (QString& l : lines)
        if (l.contains(start)) {
            l = line;
            return lines;
        }
    ADD_FAILURE() << "no line with " << start.toStdString();
    return lines;
}

// A text of n characters that holds Windows-1252 letters beyond ASCII.
inline QString longText(int n)
{
    QString text;
    const QString pattern = QStringLiteral("Abc äöü é€ 123/");
    while (text.size() < n)
        text += pattern;
    return text.left(n);
}

class SettingsFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    // Writes the lines to the named file of the folder and returns its full name.
    QString writeFile(const QString& name, const QStringList& lines) const
    {
        writeLines(path(name), lines);
        return path(name);
    }
    // The folder's entries, to see that a writer left nothing behind.
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot); }
};

} // namespace settingstest
