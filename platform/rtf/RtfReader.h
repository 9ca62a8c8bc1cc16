#pragma once
// Reads RTF into a QTextDocument (see RtfModel.h for what the document then holds). The reader is
// iterative and bounded: any input, damaged or hostile, reads in one pass without recursion.
#include <QByteArrayView>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>

namespace platform::rtf {

enum TRtfReadStatus {
    RTF_READ_OKAY,      // RTF, read to its end
    RTF_READ_PLAIN,     // not RTF: read as plain text in Windows-1252
    RTF_READ_TRUNCATED, // RTF beyond the reader's limits (size); what came before them was read
};

// Whether the bytes begin as RTF does ("{\rtf" after blanks and line ends).
bool isRtf(QByteArrayView data);

// Replaces the whole document by the RTF (or text).
TRtfReadStatus loadRtf(QTextDocument& document, QByteArrayView data);

// Replaces the cursor's selection by the RTF (or text); the cursor ends behind the inserted content.
TRtfReadStatus insertRtf(QTextCursor& cursor, QByteArrayView data);

// The text of each paragraph that loadRtf gives a document (what QTextBlock::text() returns), read
// without building the document: no formats, no pictures decoded. For a quick look at a field's words.
QStringList rtfParagraphs(QByteArrayView data);

// Position of text in paragraphs (as rtfParagraphs gives them) where a document's find without options
// finds it: case ignored, a no-break space taken as a blank, never across a paragraph's end; -1 when
// not found.
int findInParagraphs(const QStringList& paragraphs, const QString& text);
} // namespace platform::rtf
