#pragma once
// Code pages of RTF text: \ansicpg for the document, \fcharset for each font.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringDecoder>
#include <memory>

namespace platform::rtf {

// The code page of text in a font of character set `charset` (\fcharset) in a document of code page
// `documentCodePage` (\ansicpg). ANSI is always Windows-1252; only the default set takes the document's
// code page as it is. Symbol and unknown sets take it too, unless it is double-byte: two-byte decoding
// belongs to the fonts whose set is double-byte.
int codePageOfCharset(int charset, int documentCodePage);
// Whether bytes of this code page can pair up into one character.
bool isDoubleByteCodePage(int codePage);

// Decodes 8-bit RTF text in a Windows code page; a code page that this machine lacks reads as 1252.
class CodePageDecoder {
public:
    QString decode(int codePage, QByteArrayView bytes);

private:
    QHash<int, std::shared_ptr<QStringDecoder>> decoders_;
};

// The Windows-1252 byte of a character, or -1 when code page 1252 cannot hold it.
int toCp1252(char16_t c);
} // namespace platform::rtf
