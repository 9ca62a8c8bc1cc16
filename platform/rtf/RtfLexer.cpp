/*
 * Splits RTF bytes into tokens one call at a time, with pos_ as the only state kept between calls.
 * next() classifies the byte at pos_ as a group brace, a run of text, or a backslash sequence: a
 * control word with an optional signed parameter, a \'hh escape, or a control symbol. takeBinary
 * lets the caller consume a counted run of raw bytes after a \bin word, which next() would
 * otherwise split at line ends and braces.
 */
#include "platform/rtf/RtfLexer.h"

namespace platform::rtf {

static bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
static bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
static int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

TRtfToken RtfLexer::next()
{
    TRtfToken t;
    const qsizetype n = in_.size();
    // Line ends and NUL bytes carry no meaning outside \bin data.
    while (pos_ < n && (in_[pos_] == '\r' || in_[pos_] == '\n' || in_[pos_] == '\0'))
        ++pos_;
    t.start = pos_;
    if (pos_ >= n)
        return t;
    const char c = in_[pos_];
    if (c == '{') {
        ++pos_;
        t.kind = TRtfToken::GROUP_OPEN;
        return t;
    }
    if (c == '}') {
        ++pos_;
        t.kind = TRtfToken::GROUP_CLOSE;
        return t;
    }
    if (c != '\\') {
        const qsizetype begin = pos_;
        while (pos_ < n) {
            const char d = in_[pos_];
            // A text run stops at anything next() handles itself, so it never holds a brace,
            // backslash, line end or NUL.
            if (d == '{' || d == '}' || d == '\\' || d == '\r' || d == '\n' || d == '\0')
                break;
            ++pos_;
        }
        t.kind = TRtfToken::TEXT;
        t.word = in_.sliced(begin, pos_ - begin);
        return t;
    }
    // A backslash
    ++pos_;
    // A backslash as the last byte ends the input.
    if (pos_ >= n) {
        t.kind = TRtfToken::END;
        return t;
    }
    const char s = in_[pos_];
    if (isLetter(s)) {
        const qsizetype begin = pos_;
        // Words longer than 32 letters are not RTF; their letters still belong to the word.
        while (pos_ < n && isLetter(in_[pos_]))
            ++pos_;
        t.kind = TRtfToken::WORD;
        t.word = in_.sliced(begin, pos_ - begin);
        if (pos_ < n && (in_[pos_] == '-' || isDigit(in_[pos_]))) {
            bool negative = false;
            if (in_[pos_] == '-') {
                negative = true;
                ++pos_;
            }
            qint64 value = 0;
            bool any = false;
            while (pos_ < n && isDigit(in_[pos_])) {
                // Later digits are consumed but no longer added, so the value cannot overflow
                // before the clamp; e.g. \fs99999999999999 stops growing at twelve digits and
                // clamps to 2147483647.
                if (value < 100000000000LL)
                    value = value * 10 + (in_[pos_] - '0');
                ++pos_;
                any = true;
            }
            // A negative value clamps to -2147483647, since the sign is applied after this.
            if (value > 2147483647LL)
                value = 2147483647LL;
            // A lone "-" with no digits is consumed but gives no parameter, leaving param 0.
            t.hasParam = any;
            t.param = static_cast<int>(negative ? -value : value);
        }
        if (pos_ < n && in_[pos_] == ' ')
            ++pos_; // the delimiter belongs to the word
        return t;
    }
    if (s == '\'') {
        ++pos_;
        // Each digit is checked on its own: \'4g consumes the 4 and reads '?', while \'g consumes
        // nothing past the quote.
        int hi = pos_ < n ? hexValue(in_[pos_]) : -1;
        int lo = pos_ + 1 < n ? hexValue(in_[pos_ + 1]) : -1;
        t.kind = TRtfToken::HEX;
        if (hi >= 0 && lo >= 0) {
            pos_ += 2;
            t.param = hi * 16 + lo;
        } else {
            // A broken escape: skip what there is of it and read it as '?'
            if (hi >= 0)
                ++pos_;
            t.param = '?';
        }
        return t;
    }
    ++pos_;
    if (s == '\r' || s == '\n') {
        // A backslash before a line end is a paragraph mark.
        t.kind = TRtfToken::WORD;
        t.word = QByteArrayView("par");
        return t;
    }
    t.kind = TRtfToken::SYMBOL;
    // Any other byte after a backslash, including a blank, a brace or a byte above 127, becomes a
    // control symbol carrying that byte.
    t.param = static_cast<unsigned char>(s);
    return t;
}

TRtfToken RtfLexer::takeBinary(qint64 count)
{
    TRtfToken t;
    t.kind = TRtfToken::BINARY;
    t.start = pos_;
    const qint64 left = in_.size() - pos_;
    // The count is clamped to what is left, so a negative or oversized \bin parameter never reads
    // past the input.
    if (count < 0)
        count = 0;
    if (count > left)
        count = left;
    t.word = in_.sliced(pos_, count);
    pos_ += count;
    return t;
}
} // namespace platform::rtf
