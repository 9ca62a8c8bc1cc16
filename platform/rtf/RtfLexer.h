#pragma once
// Splits RTF into tokens. It never looks further than the input and keeps no state on the call
// stack, so any byte sequence is read in one pass.
#include <QByteArray>
#include <QByteArrayView>

namespace platform::rtf {

struct TRtfToken {
    enum Kind { END, GROUP_OPEN, GROUP_CLOSE, WORD, SYMBOL, HEX, TEXT, BINARY };
    Kind kind = END;
    QByteArrayView word; // WORD: the name; TEXT: the bytes; BINARY: the data
    int param = 0;       // WORD: the parameter; HEX: the byte; SYMBOL: the character
    bool hasParam = false;
    qsizetype start = 0; // offset of the token in the input
};

class RtfLexer {
public:
    explicit RtfLexer(QByteArrayView input)
        : in_(input)
    {
    }
    TRtfToken next();
    // After a \binN word: takes the next N bytes (fewer at the end of the input) as data.
    TRtfToken takeBinary(qint64 count);
    qsizetype position() const { return pos_; }

private:
    QByteArrayView in_;
    qsizetype pos_ = 0;
};
} // namespace platform::rtf
