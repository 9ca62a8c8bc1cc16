/*
 * Turns the bytes of an RTF picture group into a QImage and registers images with a document. Hex
 * text is packed into bytes, PNG and JPEG go straight to QImageReader, and a bare DIB first gets a
 * BMP file header in front of it. A Windows metafile is scanned record by record for the first
 * embedded DIB that decodes. Each decoder returns a null image on failure or when a side exceeds
 * RTF_MAX_PICTURE_SIDE, and the caller then shows standInImage() instead; addPictureResource
 * stores each image under a fresh UUID-based name.
 */
#include "platform/rtf/RtfPicture.h"
#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QUrl>
#include <QUuid>
#include <QtEndian>

namespace platform::rtf {

QByteArray hexToBytes(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size() / 2);
    // high holds the first digit of a pair until its second arrives, -1 meanwhile; example: "4f
    // 0a" gives 0x4F then 0x0A, because the blank hits the continue and does not break the
    // pairing.
    int high = -1;
    for (char c : text) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else
            continue;
        if (high < 0)
            high = v;
        else {
            out.append(static_cast<char>(high * 16 + v));
            high = -1;
        }
    }
    return out;
}

static QImage readImage(const QByteArray& bytes, const char* format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The size comes from the image header before decoding, so an oversized picture is refused
    // without allocating its pixels; when the header gives no valid size, the full read decides.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > RTF_MAX_PICTURE_SIDE || size.height() > RTF_MAX_PICTURE_SIDE))
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

// A DIB gets the 14-byte file header that the BMP reader expects in front of it.
static QImage readDib(const QByteArray& dib)
{
    if (dib.size() < 12)
        return {};
    const auto* p = reinterpret_cast<const uchar*>(dib.constData());
    // The first field of every DIB header is that header's own size, which tells the 12-byte core
    // header apart from the info headers of 40 up to 124 bytes.
    const quint32 headerSize = qFromLittleEndian<quint32>(p);
    quint32 paletteBytes = 0;
    if (headerSize == 12) {
        // Core headers use 3-byte palette entries: 8 bits per pixel gives 3 << 8 = 768 palette
        // bytes, and more than 8 bits has no palette.
        const quint16 bits = qFromLittleEndian<quint16>(p + 10);
        if (bits <= 8)
            paletteBytes = 3u << bits;
    } else if (headerSize >= 40 && headerSize <= 124 && static_cast<quint32>(dib.size()) >= headerSize) {
        const qint32 width = qFromLittleEndian<qint32>(p + 4);
        const qint32 height = qFromLittleEndian<qint32>(p + 8);
        const quint16 bits = qFromLittleEndian<quint16>(p + 14);
        const quint32 compression = qFromLittleEndian<quint32>(p + 16);
        quint32 used = qFromLittleEndian<quint32>(p + 32);
        // A negative height marks a bottom-up order reversed, so the height is bounded on both
        // sides and zero is refused.
        if (width <= 0 || width > RTF_MAX_PICTURE_SIDE || height == 0 || height < -RTF_MAX_PICTURE_SIDE
            || height > RTF_MAX_PICTURE_SIDE)
            return {};
        // The colour count is capped at 256, so a damaged count cannot push the pixel offset far
        // past the data.
        if (used > 256)
            used = 256;
        if (bits <= 8)
            paletteBytes = 4 * (used ? used : (1u << bits));
        else
            paletteBytes = 4 * used;
        // With a 40-byte header, bit-field compression stores its masks after the header: 12 bytes
        // for three masks, 16 for four.
        if (headerSize == 40 && (compression == 3 || compression == 6))
            paletteBytes += compression == 3 ? 12 : 16;
    } else {
        return {};
    }
    QByteArray file(14, '\0');
    auto* h = reinterpret_cast<uchar*>(file.data());
    h[0] = 'B';
    h[1] = 'M';
    qToLittleEndian<quint32>(static_cast<quint32>(14 + dib.size()), h + 2);
    // The pixels start after the file header, the info header and the palette; example: a 40-byte
    // header, 8 bits and no used count give 14 + 40 + 1024 = 1078.
    qToLittleEndian<quint32>(14 + headerSize + paletteBytes, h + 10);
    file.append(dib);
    return readImage(file, "BMP");
}

QImage decodePicture(TPictureKind kind, const QByteArray& data)
{
    switch (kind) {
    case PICT_PNG: return readImage(data, "PNG");
    case PICT_JPEG: return readImage(data, "JPEG");
    case PICT_DIB: return readDib(data);
    default: return {};
    }
}

QImage bitmapInMetafile(const QByteArray& wmf)
{
    const auto* p = reinterpret_cast<const uchar*>(wmf.constData());
    qsizetype n = wmf.size();
    qsizetype pos = 0;
    if (n >= 22 && qFromLittleEndian<quint32>(p) == 0x9AC6CDD7u)
        pos = 22; // placeable header
    // A header size other than 9 words means the data is not read as a metafile at all.
    if (pos + 18 > n)
        return {};
    const quint16 headerWords = qFromLittleEndian<quint16>(p + pos + 2);
    if (headerWords != 9)
        return {};
    pos += 18;
    while (pos + 6 <= n) {
        // Each record starts with its size in 16-bit words and its function number; a size below 3
        // words or one running past the end stops the scan, so the loop always advances and stays
        // inside the data.
        const quint64 words = qFromLittleEndian<quint32>(p + pos);
        const quint16 function = qFromLittleEndian<quint16>(p + pos + 4);
        if (words < 3 || words * 2 > quint64(n - pos))
            return {};
        const qsizetype bytes = static_cast<qsizetype>(words * 2);
        qsizetype offset = -1;
        switch (function) {
        case 0x0F43: offset = 6 + 22; break; // StretchDIBits
        case 0x0B41: offset = 6 + 20; break; // DIBStretchBlt
        case 0x0940: offset = 6 + 18; break; // DIBBitBlt
        default: break;
        }
        // offset skips the record header and the record's fixed parameters; at least 40 bytes must
        // remain for an info header, and a bitmap that fails to decode lets the scan go on to
        // later records.
        if (offset > 0 && offset + 40 <= bytes) {
            QImage image = readDib(wmf.mid(pos + offset, bytes - offset));
            if (!image.isNull())
                return image;
        }
        if (function == 0)
            break; // end of the metafile
        pos += bytes;
    }
    return {};
}

QImage standInImage()
{
    // Built once on first use and returned by value afterwards: a 32x32 filled square with a
    // border and both diagonals.
    static const QImage image = [] {
        QImage im(32, 32, QImage::Format_ARGB32);
        im.fill(QColor(0xE8, 0xE8, 0xE8));
        QPainter painter(&im);
        painter.setPen(QColor(0x90, 0x90, 0x90));
        painter.drawRect(0, 0, 31, 31);
        painter.drawLine(0, 0, 31, 31);
        painter.drawLine(0, 31, 31, 0);
        return im;
    }();
    return image;
}

QString addPictureResource(QTextDocument& doc, const QImage& image)
{
    // Each call makes a new UUID, so a second picture gets a name of its own and does not replace
    // the first one's resource.
    const QString name = QStringLiteral("rtfpict:") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
    return name;
}
} // namespace platform::rtf
