#pragma once
// Writes the category file from the plain description of a category, byte for byte.
//
// Contract for the texts: page names, title and description texts are stored in a value window that
// reads back at most 252 characters whole (MAX_CATEGORY_VALUE_LENGTH); the editors cap input there.
// A longer text would read back empty, so the writer stores only its first 252 characters. A text that
// holds a double quote followed by " <" reads back cut before it (the format has no escaping); line
// breaks inside a value are written as blanks. Characters outside Windows-1252 are written as "?".
//
// RTF lines are written as given, each followed by CR LF; they hold no line ends of their own, and no
// RTF line equals a marker line of the file.
#include "categories/CategoryContent.h"

#include <QByteArray>
#include <QStringList>

// A field's RTF as the rich-text engine streamed it out, split into the lines that the file stores; a
// line that could pass for a marker has its "<" written as the RTF escape "\'3c".
QStringList categoryRtfLines(const QByteArray& rtf);

// Appends the page block of the page shown at tabPosition (from 1) to stream. The block ends with
// "        </Page>" and CR LF, as the page clipboard wants it. Only visible text fields up to the
// design's field count are written, numbered from 1.
void writePageToStream(const TCategoryPage& page, int tabPosition, QByteArray& stream);

// The whole category file. An empty category (`checkIfCategoryContentIsEmpty`) gives the five-line
// empty file; otherwise every page block ends with a lone CR. At most 50 pages are written.
QByteArray writeCategoryFile(const TCategoryContent& content);

// The five-line empty file that a save of an empty category writes.
QByteArray emptyCategoryFile();
// The eleven-line empty file that `createEmptyCategoryFile` writes (five lines and six single blanks).
QByteArray newEmptyCategoryFile();
