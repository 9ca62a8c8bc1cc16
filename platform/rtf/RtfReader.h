#pragma once
// Reads RTF into a QTextDocument (see RtfModel.h for what the document then holds). The reader is
// iterative and bounded: any input, damaged or hostile, reads in one pass without recursion.
#include <QByteArrayView>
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
}
