#pragma once
// Writes RTF as 7-bit ASCII in lines of CR LF. No line it starts begins with a blank or "<", so no line
// of RTF can ever equal a tag line of the file that embeds it.
#include <QByteArray>
#include <QByteArrayView>

namespace platform::rtf {

class RtfEmitter {
public:
    explicit RtfEmitter(QByteArray& out)
        : out_(out)
    {
    }
    void word(const char* name);
    void word(const char* name, int param);
    void word(QByteArrayView name, bool hasParam, int param);
    void symbol(char c);    // "\~", "\*", "\{" ...
    void hexByte(int byte); // "\'hh"
    void open();
    void close();
    void textByte(unsigned char c);     // escapes what RTF needs; bytes beyond ASCII as \'hh
    void hexData(QByteArrayView bytes); // picture data, two digits a byte
    void lineBreak();
    // Starts a new line when the current one is long; called where a break is harmless.
    void softBreak();
    // A kept group, read token by token and written in the same canonical form: \bin data becomes
    // hexadecimal, bytes above 127 become \'hh.
    void rawGroup(QByteArrayView rtf);

private:
    void put(QByteArrayView bytes);
    void delimit();
    QByteArray& out_;
    qsizetype lineStart_ = 0;
    bool pendingDelimiter_ = false;
};
} // namespace platform::rtf
