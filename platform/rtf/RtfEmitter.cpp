/*
 * Builds RTF into a byte array owned by the caller, tracking where the current line starts and
 * whether the last control word still owes a delimiting blank. Control words, symbols, escapes and
 * group openings call softBreak first, so lines break between tokens; textByte also forces a break
 * at the hard length inside a run of text. The owed blank is written only before plain text, since
 * a backslash, brace or line break already ends a word. rawGroup replays existing RTF through
 * RtfLexer into these same writers.
 */
#include "platform/rtf/RtfEmitter.h"
#include "platform/rtf/RtfLexer.h"

namespace platform::rtf {

// After 200 characters a line breaks at the next token; plain text runs on until 250.
static constexpr qsizetype kSoftLineLength = 200;
static constexpr qsizetype kHardLineLength = 250;
static constexpr int kHexPerLine = 128;
static const char kHex[] = "0123456789abcdef";

void RtfEmitter::put(QByteArrayView bytes)
{
    out_.append(bytes);
}

void RtfEmitter::delimit()
{
    if (pendingDelimiter_) {
        out_.append(' ');
        pendingDelimiter_ = false;
    }
}

void RtfEmitter::word(const char* name)
{
    word(QByteArrayView(name), false, 0);
}

void RtfEmitter::word(const char* name, int param)
{
    word(QByteArrayView(name), true, param);
}

void RtfEmitter::word(QByteArrayView name, bool hasParam, int param)
{
    softBreak();
    // A word directly after another needs no blank; e.g. \b, \i, then text "x" writes "\b\i x".
    pendingDelimiter_ = false;
    out_.append('\\');
    out_.append(name);
    if (hasParam)
        out_.append(QByteArray::number(param));
    pendingDelimiter_ = true;
}

void RtfEmitter::symbol(char c)
{
    softBreak();
    pendingDelimiter_ = false;
    const char s[2] = {'\\', c};
    put(QByteArrayView(s, 2));
}

void RtfEmitter::hexByte(int byte)
{
    softBreak();
    pendingDelimiter_ = false;
    const char s[4] = {'\\', '\'', kHex[(byte >> 4) & 15], kHex[byte & 15]};
    put(QByteArrayView(s, 4));
}

void RtfEmitter::open()
{
    softBreak();
    pendingDelimiter_ = false;
    out_.append('{');
}

void RtfEmitter::close()
{
    pendingDelimiter_ = false;
    out_.append('}');
}

void RtfEmitter::textByte(unsigned char c)
{
    if (c == '\\' || c == '{' || c == '}') {
        symbol(static_cast<char>(c));
        return;
    }
    if (c < 0x20 || c > 0x7E) {
        hexByte(c);
        return;
    }
    // lineBreak clears the owed blank: the CR LF already ends the previous word, as a word stops
    // at any non-letter.
    if (out_.size() - lineStart_ >= kHardLineLength)
        lineBreak();
    delimit();
    // A line never begins with a blank or "<": there such characters are written as escapes.
    if (out_.size() == lineStart_ && (c == ' ' || c == '<')) {
        hexByte(c);
        return;
    }
    out_.append(static_cast<char>(c));
}

void RtfEmitter::hexData(QByteArrayView bytes)
{
    // The line break that follows ends any previous word, so no blank is owed.
    pendingDelimiter_ = false;
    lineBreak();
    int onLine = 0;
    for (char b : bytes) {
        // kHexPerLine counts digits, so each line holds 64 bytes.
        if (onLine == kHexPerLine) {
            lineBreak();
            onLine = 0;
        }
        const auto u = static_cast<unsigned char>(b);
        out_.append(kHex[u >> 4]);
        out_.append(kHex[u & 15]);
        onLine += 2;
    }
    lineBreak();
}

void RtfEmitter::lineBreak()
{
    // Back-to-back breaks, such as those around hexData, never leave an empty line.
    if (out_.size() == lineStart_)
        return; // no empty lines
    out_.append("\r\n");
    lineStart_ = out_.size();
    pendingDelimiter_ = false;
}

void RtfEmitter::softBreak()
{
    if (out_.size() - lineStart_ >= kSoftLineLength)
        lineBreak();
}

void RtfEmitter::rawGroup(QByteArrayView rtf)
{
    RtfLexer lexer(rtf);
    int depth = 0;
    for (;;) {
        TRtfToken t = lexer.next();
        switch (t.kind) {
        case TRtfToken::END:
            // Groups still open at the end of the input are closed, so the output stays balanced.
            while (depth-- > 0)
                close();
            return;
        case TRtfToken::GROUP_OPEN:
            ++depth;
            open();
            break;
        case TRtfToken::GROUP_CLOSE:
            // A closing brace before any opening one ends the copy, as does the brace closing the
            // first group, so at most one group is copied.
            if (depth == 0)
                return;
            close();
            if (--depth == 0)
                return;
            break;
        case TRtfToken::WORD:
            // The raw bytes after \bin would be misread as tokens, so they are taken by count and
            // rewritten as hex; a missing parameter takes none.
            if (t.word == "bin") {
                hexData(lexer.takeBinary(t.hasParam ? t.param : 0).word);
                break;
            }
            word(t.word, t.hasParam, t.param);
            break;
        case TRtfToken::SYMBOL:
            // Printable symbols stay as a backslash plus the character; a blank, control bytes and
            // bytes above 126 become \'hh so the output stays 7-bit ASCII.
            if (t.param >= 0x20 && t.param < 0x7F && t.param != ' ')
                symbol(static_cast<char>(t.param));
            else
                hexByte(t.param);
            break;
        case TRtfToken::HEX: hexByte(t.param); break;
        case TRtfToken::TEXT:
            for (char c : t.word)
                textByte(static_cast<unsigned char>(c));
            break;
        // next() never returns BINARY; such tokens come only from takeBinary above.
        case TRtfToken::BINARY: break;
        }
    }
}
} // namespace platform::rtf
