#pragma once
// Pictures of RTF: the bytes of a {\pict} group and what the control shows for them.
#include "platform/rtf/RtfModel.h"
#include <QByteArray>
#include <QImage>
#include <QTextDocument>

namespace platform::rtf {

// Hexadecimal picture data to bytes; blanks and line ends between the digits are skipped, a last
// odd digit is dropped.
QByteArray hexToBytes(QByteArrayView text);

// PNG, JPEG or a DIB (a bitmap info header, its colour table and the pixels); a null image when the
// data cannot be decoded or is larger than RTF_MAX_PICTURE_SIDE.
QImage decodePicture(TPictureKind kind, const QByteArray& data);

// The first bitmap that a Windows metafile draws (metafiles of the rich-text control usually wrap one
// picture that way); a null image when there is none.
QImage bitmapInMetafile(const QByteArray& wmf);

// What the control shows for content it keeps but cannot draw.
QImage standInImage();

// Adds a picture to the document's resources under a name of its own and returns that name.
QString addPictureResource(QTextDocument& doc, const QImage& image);
} // namespace platform::rtf
