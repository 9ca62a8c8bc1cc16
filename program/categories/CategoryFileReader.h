#pragma once
// Reads a category file back into the plain description of a category.
//
// The reader finds marker lines (page and field lines, the position and content end lines) as whole
// lines in any letter case and takes every value from a fixed distance behind them; a line with one
// blank more or less is not found. Lines that were used are blanked out ("XXX"), so that the next
// search for a field number finds the next page's line. At most 50 pages and 64 fields a page are read.
//
// Values longer than the 252 characters of the value window read back empty; a value that holds a
// double quote followed by " <" reads back cut before it.
#include "categories/CategoryContent.h"
#include "shared/LoadSaveState.h"

#include <QStringList>

// Lines: the file's lines as the loader gives them (starting after the root start line). Returns
// RESULT_LOADSAVEOKAY, RESULT_ERRORINDEX (no page-1 line, or a line behind a marker is missing) or
// RESULT_ERRORPARSE (no page could be read); what was read before a failure stays in content.
// An empty category file gives RESULT_LOADSAVEOKAY and no pages: the caller applies
// EMPTY_CATEGORY_DESIGN.
TInternalLoadSaveState parseCategoryFile(const QStringList& lines, TCategoryContent& content);

// Fills page from the page block whose page line is lines[start]; the block runs to the last line
// (the page clipboard). The page name line is not read: the clipboard header carries the name.
// False when start is no line or a line behind a marker is missing; what was read until then
// stays in page.
bool parseCategoryPageBlock(const QStringList& lines, int start, TCategoryPage& page);
