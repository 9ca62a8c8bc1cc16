#pragma once
// Writes a QTextDocument (or a part of it) as RTF: 7-bit ASCII in lines ended by CR LF, starting
// "{\rtf1\ansi\ansicpg1252\deff0" and ending "}" CR LF.
#include <QByteArray>
#include <QByteArrayView>
#include <QTextDocument>

namespace platform::rtf {

// The whole document.
QByteArray writeRtf(const QTextDocument& document);

// The characters from..to (positions as QTextCursor counts them); a paragraph mark inside the range
// is written as \par.
QByteArray writeRtf(const QTextDocument& document, int from, int to);

// Whether a line of RTF may stand in a file of tag lines: printable ASCII, not empty, and beginning
// neither with a blank nor with "<", so it can never equal a tag line of that file in any letter case.
bool isRtfLineSafe(QByteArrayView line);

// Whether all of an RTF text is safe to embed: every line (CR LF, CR or LF end a line) is safe and the
// text ends with "}" and CR LF.
bool isRtfOutputSafe(QByteArrayView rtf);
} // namespace platform::rtf
