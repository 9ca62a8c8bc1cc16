#pragma once
// Reads a category file back into the plain description of a category.
//
// Page and field lines are whole lines in any letter case; every value is taken from its fixed place in
// the block, and the blocks follow one another without a gap. A line out of its place, a flag that is
// not "TRUE" or "FALSE", a content block without its end line, or more pages or fields than the writer
// stores make the whole file damaged: a load that cannot place every field's content never passes as
// complete, so it is never saved over its file. Colours and positions that cannot be read take defaults.
//
// Values longer than the 252 characters of the value window read back empty; a value that holds a
// double quote followed by " <" reads back cut before it.
#include "categories/CategoryContent.h"
#include "shared/LoadSaveState.h"

#include <QStringList>

// Lines: the file's lines as the loader gives them (starting after the root start line). Returns
// RESULT_LOADSAVEOKAY or RESULT_ERRORINDEX (a damaged or cut block, see above, or no root end line behind
// the pages); what was read before a failure stays in content.
// An empty category file gives RESULT_LOADSAVEOKAY and no pages: the caller applies
// EMPTY_CATEGORY_DESIGN.
TInternalLoadSaveState parseCategoryFile(const QStringList& lines, TCategoryContent& content);

// Fills page from the page block whose page line is lines[start]; the block runs to the last line
// (the page clipboard). The page name line is not read: the clipboard header carries the name.
// False when start is no line or a line behind a marker is missing; what was read until then
// stays in page.
bool parseCategoryPageBlock(const QStringList& lines, int start, TCategoryPage& page);
