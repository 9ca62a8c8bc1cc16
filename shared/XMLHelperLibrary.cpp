/*
 * Reads and writes the one-line value entries of the data files. Every reader first locates the
 * value through valueInWindow, then strictToInt or a literal comparison interprets it.
 * xmlValueLine builds the same shape back so that the readers find the value again.
 */
#include "shared/XMLHelperLibrary.h"

#include <limits>
#include <optional>

namespace {

constexpr qsizetype kWindow = 255;
const QString kValueStart = QStringLiteral("= \"");
const QString kValueEnd = QStringLiteral("\" <");

// The text between the first '= "' and the first '" <' within the 255 characters behind it; empty when
// the mark lies outside. Without '= "' the window starts at the third character of the line.
QStringView valueInWindow(const QString& line, qsizetype markAt)
{
    // Example: in '  <a> = "7" </a>' the mark is at 6, so the window starts at 9 and holds '7"
    // </a>', and the value is '7'.
    const qsizetype start = markAt >= 0 ? markAt + kValueStart.size() : 2;
    if (start >= line.size())
        return {};
    const QStringView window = QStringView(line).mid(start, kWindow);
    const qsizetype end = window.indexOf(kValueEnd);
    return end < 0 ? QStringView() : window.left(end);
}

// Decimal with an optional sign, or '$' and hexadecimal digits (also signed); nothing else, no blanks.
std::optional<int32_t> strictToInt(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    // A sign may precede '$', so '-$1' reads as -1. A lone sign, or a '$' with no digits behind
    // it, fails.
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    const bool hex = i < text.size() && text[i] == u'$';
    if (hex)
        ++i;
    if (i >= text.size())
        return std::nullopt;
    int64_t value = 0;
    // The negative decimal limit is one higher so that -2147483648 is accepted. The check runs
    // after each digit, so a long digit string stops before the int64 can overflow.
    const int64_t limit = hex ? int64_t(std::numeric_limits<uint32_t>::max())
                              : int64_t(std::numeric_limits<int32_t>::max()) + (negative ? 1 : 0);
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return std::nullopt;
        value = value * (hex ? 16 : 10) + digit;
        if (value > limit)
            return std::nullopt;
    }
    if (hex) // hexadecimal spells the 32 bits, as "$FFFFFFFF" is -1
        value = int64_t(int32_t(uint32_t(value)));
    return int32_t(negative ? -value : value);
}

} // namespace

QString readXmlString(const QString& line, const QString& fallback)
{
    const qsizetype markAt = line.indexOf(kValueStart);
    if (markAt < 0)
        return fallback;
    return valueInWindow(line, markAt).toString();
}

std::optional<int32_t> readXmlIntegerValue(const QString& line)
{
    return strictToInt(valueInWindow(line, line.indexOf(kValueStart)));
}

int32_t readXmlInteger(const QString& line, int32_t fallback, int32_t lowest, int32_t highest)
{
    // A value outside the int32 range, such as '99999999999', fails to parse and yields fallback
    // rather than highest.
    const auto value = readXmlIntegerValue(line);
    if (!value)
        return fallback;
    if (*value < lowest)
        return lowest;
    if (*value > highest)
        return highest;
    return *value;
}

bool readXmlBoolean(const QString& line, bool fallback)
{
    const QStringView value = valueInWindow(line, line.indexOf(kValueStart));
    if (value == QLatin1StringView("TRUE"))
        return true;
    if (value == QLatin1StringView("FALSE"))
        return false;
    return fallback;
}

QString readXmlTagName(const QString& line)
{
    // The name is taken from the text after the first '<' of the line, up to a '>' within the next
    // 255 characters: '  <userHotkey> = "5" </userHotkey>' gives 'userHotkey'.
    if (!line.contains(kValueStart))
        return QString();
    const qsizetype open = line.indexOf(u'<');
    const QStringView window = QStringView(line).mid(open + 1, kWindow);
    const qsizetype close = window.indexOf(u'>');
    return close < 0 ? QString() : window.left(close).toString();
}

QString xmlValueLine(int indent, const QString& tag, int pad, const QString& value)
{
    QString flat = value;
    flat.replace(u'\r', u' ').replace(u'\n', u' ');
    // xmlValueLine(2, "a", 0, "x") gives '  <a> = "x" </a>': a pad below one still leaves one
    // blank, and a negative indent gives none.
    return QString(qMax(indent, 0), u' ') + u'<' + tag + u'>' + QString(qMax(pad, 1), u' ') + kValueStart + flat
        + kValueEnd + u'/' + tag + u'>';
}

QString xmlBoolText(bool value)
{
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}
