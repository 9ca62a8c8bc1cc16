/*
 * Maps RTF character sets to Windows code pages, code pages to decoders, and characters back to
 * Windows-1252 bytes. codePageOfCharset turns a font's \fcharset into a code page, codecName turns
 * that into a name QStringDecoder accepts, and CodePageDecoder keeps one decoder per code page
 * across calls. toCp1252 serves the writing side, searching the table of the 0x80..0x9F range.
 */
#include "platform/rtf/RtfCodePage.h"

namespace platform::rtf {

int codePageOfCharset(int charset, int documentCodePage)
{
    switch (charset) {
    case 0: return 1252;             // ANSI (Western)
    // Set 1 passes the document code page through even when it is double-byte, unlike the default
    // branch.
    case 1: return documentCodePage; // default
    case 77: return 10000;           // Mac Roman
    case 78: return 10001;           // Mac Japanese
    case 79: return 10003;           // Mac Korean
    case 80: return 10008;           // Mac Simplified Chinese
    case 81: return 10002;           // Mac Traditional Chinese
    case 83: return 10005;           // Mac Hebrew
    case 84: return 10004;           // Mac Arabic
    case 85: return 10006;           // Mac Greek
    case 86: return 10081;           // Mac Turkish
    case 87: return 10021;           // Mac Thai
    case 88: return 10029;           // Mac Central European
    case 89: return 10007;           // Mac Cyrillic
    case 128: return 932;            // Shift-JIS
    case 129: return 949;            // Hangul
    case 130: return 1361;           // Johab
    case 134: return 936;            // GB2312
    case 136: return 950;            // Big5
    case 161: return 1253;           // Greek
    case 162: return 1254;           // Turkish
    case 163: return 1258;           // Vietnamese
    case 177: return 1255;           // Hebrew
    case 178: return 1256;           // Arabic
    case 186: return 1257;           // Baltic
    case 204: return 1251;           // Cyrillic
    case 222: return 874;            // Thai
    case 238: return 1250;           // Central European
    case 254: return 437;            // PC 437
    case 255: return 850;            // OEM
    default:                         // symbol and unknown sets
        // E.g. under \ansicpg932 a font of set 2 reads as 1252, while under \ansicpg1251 it reads
        // as 1251.
        return isDoubleByteCodePage(documentCodePage) ? 1252 : documentCodePage;
    }
}

bool isDoubleByteCodePage(int codePage)
{
    switch (codePage) {
    case 932:
    case 936:
    case 949:
    case 950:
    case 1361:
    case 10001:
    case 10002:
    case 10003:
    case 10008: return true;
    default: return false;
    }
}

static const char* codecName(int codePage)
{
    // Any code page not listed here, 1252 included, reads as windows-1252.
    switch (codePage) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 874: return "windows-874";
    case 932:
    case 10001: return "windows-31j"; // the Mac double-byte sets are read as their Windows cousins
    case 936:
    case 10008: return "GBK";
    case 949:
    case 10003: return "windows-949";
    case 950:
    case 10002: return "Big5";
    case 1250: return "windows-1250";
    case 1251: return "windows-1251";
    case 1253: return "windows-1253";
    case 1254: return "windows-1254";
    case 1255: return "windows-1255";
    case 1256: return "windows-1256";
    case 1257: return "windows-1257";
    case 1258: return "windows-1258";
    case 10000: return "macintosh";
    case 10006: return "x-mac-greek";
    case 10007: return "x-mac-cyrillic";
    case 10029: return "x-mac-centraleurroman";
    case 10081: return "x-mac-turkish";
    default: return "windows-1252";
    }
}

QString CodePageDecoder::decode(int codePage, QByteArrayView bytes)
{
    // Bytes below 0x80 are read as Latin-1 without looking up a codec.
    bool ascii = true;
    for (char b : bytes)
        if (static_cast<unsigned char>(b) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return QString::fromLatin1(bytes);
    // operator[] inserts an empty pointer the first time a code page is seen; it is filled once
    // here and reused by later calls.
    auto& slot = decoders_[codePage];
    if (!slot) {
        slot = std::make_shared<QStringDecoder>(codecName(codePage), QStringConverter::Flag::Stateless);
        // A name this Qt build does not know leaves the decoder invalid, so it is replaced by
        // Windows-1252.
        if (!slot->isValid())
            slot = std::make_shared<QStringDecoder>("windows-1252", QStringConverter::Flag::Stateless);
    }
    // Resetting before each call keeps a lead byte left at the end of one run from pairing with
    // the first byte of the next run.
    slot->resetState();
    return slot->decode(bytes);
}

// 0x80..0x9F of Windows-1252; 0 marks the five unassigned bytes.
static constexpr char16_t kCp1252High[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
    0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

int toCp1252(char16_t c)
{
    // Code points below 0x80 and from 0xA0 to 0xFF are their own byte; a character equal to table
    // entry i returns 0x80 + i. The zeros marking unassigned bytes never match, because c = 0
    // already returns here.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c)
            return 0x80 + i;
    // Everything else has no 1252 byte, including the code points 0x80..0x9F themselves.
    return -1;
}
} // namespace platform::rtf
