#pragma once
// Between the pages on screen and the plain description of a category: what SaveCategory writes
// is taken from the controls, what the reader found is put into them.
#include "categories/CategoryContent.h"
#include "pages/ElementClearing.h"
#include "pages/TextFieldControl.h"

#include <functional>

class TPagesAndTabs;

// The page shown at a tab position (from 0), with its fields up to the 64th.
TCategoryPage readPageFromTab(TPagesAndTabs& pages, int tab);
// Every tab in tab order; name is the category's name as the column holds it.
TCategoryContent readCategoryFromPages(TPagesAndTabs& pages, const QString& name);

// The field's RTF as lines for the file, and back. A line that would read as one of the file's
// own marker lines is written with its "<" as an RTF escape, which reads as the same text.
// The field reads its lines when it is first shown or looked into; until then it gives back the
// lines it was given, unchanged.
QStringList rtfLinesOfField(const TTextFieldControl* field);
void loadRtfLinesIntoField(TTextFieldControl* field, const QStringList& lines);

// Fills notebook page `page` (1..50) from a page of a file: title line, description lines, text
// fields with their RTF and colours, the page table's slots, then lays the page out. The tab
// caption is left to the caller. Fields the controls cannot be made for are reported and skipped.
void applyPageToNotebookPage(TPagesAndTabs& pages, int page, const TCategoryPage& content);
// Fills pages 1.. and the tabs from a category read from its file on cleared pages (tab map the
// identity). A category without pages is the empty category: makeEmptyCategory lays it out.
void applyCategoryToPages(TPagesAndTabs& pages, const TCategoryContent& content,
    const std::function<void()>& makeEmptyCategory);
// What applyCategoryToPages sets anew in full, so the clearing before it can leave that to it.
TCategoryRefill categoryRefill(const TCategoryContent& content);
