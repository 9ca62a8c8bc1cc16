/*
 * Converts between QString and Windows-1252 bytes and splits text into lines. Code points below
 * 0x80 and from 0xA0 to 0xFF map to the same byte value; only bytes 0x80 to 0x9F go through
 * kHighTable, in both directions. readAnsiLines chains readFileBytes, fromAnsi and splitLines.
 */
#include "platform/AnsiText.h"

#include "platform/FileSystem.h"

#include <array>

namespace platform {
namespace {

    // Windows-1252 bytes 0x80..0x9F. The five bytes the code page leaves undefined keep their C1 code point,
    // so every byte survives a round trip.
    constexpr std::array<char16_t, 32> kHighTable = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
    };

    // A linear search of the 32 table entries: U+20AC is found at index 0 and becomes 0x80, while
    // U+0100 is in neither range nor the table and becomes '?'.
    char encodeChar(char32_t c)
    {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
            return char(c);
        for (std::size_t i = 0; i < kHighTable.size(); ++i) {
            if (kHighTable[i] == c)
                return char(0x80 + i);
        }
        return '?';
    }

} // namespace

QByteArray toAnsi(QStringView text)
{
    // Each UTF-16 unit yields at most one byte and a surrogate pair yields one, so text.size()
    // bytes suffice and the buffer is cut to n afterwards: "a" plus an emoji is 3 units and gives
    // "a?".
    QByteArray out(text.size(), Qt::Uninitialized);
    char* dst = out.data();
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            dst[n++] = char(u);
            continue;
        }
        // The high surrogate then goes to encodeChar, which finds it in no range and returns '?';
        // a lone surrogate gives '?' as well.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i; // one '?' for the whole character, not one per UTF-16 unit
        dst[n++] = encodeChar(u);
    }
    out.truncate(n);
    return out;
}

QString fromAnsi(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Always one character per byte, so the result has exactly as many characters as there are
        // bytes.
        dst[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kHighTable[b - 0x80]) : QChar(char16_t(b));
    }
    return out;
}

QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        // For "a\r\nb\n\nc" the lines are "a", "b", "" and "c"; empty text gives an empty list.
        lines.append(text.mid(start, i - start).toString());
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start).toString());
    return lines;
}

bool readAnsiLines(const QString& path, QStringList& lines, std::optional<FileTime>* readTime)
{
    QByteArray bytes;
    if (!readFileBytes(path, bytes, readTime))
        return false;
    lines = splitLines(fromAnsi(bytes));
    return true;
}

} // namespace platform
