#pragma once
// Code pages of RTF text: \ansicpg for the document, \fcharset for each font.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringDecoder>
#include <memory>

namespace platform::rtf {

// The Windows code page that a \fcharset value stands for; 0 when the character set defers to the
// document's \ansicpg (ANSI, default, symbol and unknown sets).
int codePageOfCharset(int charset);

// Decodes 8-bit RTF text in a Windows code page; a code page that this machine lacks reads as 1252.
class CodePageDecoder
{
public:
    QString decode(int codePage, QByteArrayView bytes);

private:
    QHash<int, std::shared_ptr<QStringDecoder>> decoders_;
};

// The Windows-1252 byte of a character, or -1 when code page 1252 cannot hold it.
int toCp1252(char16_t c);
}
