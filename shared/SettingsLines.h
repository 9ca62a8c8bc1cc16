#pragma once
// Small pieces every settings-file reader and writer needs: the three head lines of a data file, line
// access that notices a file ended too early, and the word tables of enumerations.
#include <QString>
#include <QStringList>

#include <utility>

// Thrown by lineAt when a reader asks for a line behind the end of the file.
struct TLineMissing { };

inline const QString& lineAt(const QStringList& lines, qsizetype index)
{
    if (index < 0 || index >= lines.size())
        throw TLineMissing{};
    return lines[index];
}

// Declaration, "<!-- Corvellum <kind> 1.0 - Do not change! -->" and "<root>".
inline QStringList xmlFileHead(const QString& kind, const QString& rootName)
{
    return {QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"),
        QStringLiteral("<!-- Corvellum %1 1.0 - Do not change! -->").arg(kind), QStringLiteral("<%1>").arg(rootName)};
}

// Reads entries 1..count with readEntry(n). An entry whose lines lie behind the end of the file keeps what
// it had received; the others are still read. False when any entry was cut short.
template <typename ReadEntry> bool readEntries(int count, ReadEntry readEntry)
{
    bool complete = true;
    for (int n = 1; n <= count; ++n) {
        try {
            readEntry(n);
        } catch (const TLineMissing&) {
            complete = false;
        }
    }
    return complete;
}

inline QString withTrailingDelimiter(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Word tables are arrays of std::pair<E, const char*>.
// The value whose word equals text exactly (case-sensitive), else `otherwise`.
template <typename Table, typename E> E enumFromWord(const QString& text, const Table& table, E otherwise)
{
    for (const auto& [value, word] : table)
        if (text == QLatin1String(word))
            return value;
    return otherwise;
}

// The word of value, else `otherwise`.
template <typename Table, typename E> QString wordFromEnum(E value, const Table& table, const char* otherwise)
{
    for (const auto& [v, word] : table)
        if (v == value)
            return QLatin1String(word);
    return QLatin1String(otherwise);
}
