#pragma once
// The widget-free rules of the search: the file scan that tells whether a category can hold the
// search text before it is loaded, the line-edit match, the walk over the categories and the progress.
#include "pages/PageTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// Whether a text field's content (RTF bytes, each line ended by CR LF) holds text at any position.
using TFieldContentFinder = std::function<bool(const QByteArray& rtf, const QString& text)>;

// The finder of the scan: whether a text field with this content would find text, decided from the
// content's paragraphs without building the field's document.
bool fieldContentHolds(const QByteArray& rtf, const QString& text);

// Upper-case substring test, as the names and lines are compared.
bool containsIgnoringCase(const QString& value, const QString& text);

// The scan of one category file's lines (as loadXmlLines gives them). True when the category may hold
// text: a hit in the category name, a page name, a shown title or description line or a field's
// content, and also when the file cannot be read as a category (its end line or page 1 is missing,
// or it is damaged), so that loading it decides. False for a file marked empty and for no hit.
bool scanCategoryLinesForSearchWord(const QStringList& lines, const QString& text, const TFieldContentFinder& find);

// The same for a file: a file that does not exist, or cannot be read, is a possible hit.
bool checkCategoryFileForSearchWord(const QString& path, const QString& text, const TFieldContentFinder& find);

// Position of text in a line edit's line when searching from start (0: the whole line; else the
// at most 255 characters from start on); -1 when not found.
int findInEditLine(const QString& line, const QString& text, int start);

// The next category of the walk: after button 20 comes button 1 of the next column (1 -> 2 -> 3 -> 1),
// as long as fewer than three column switches were made.
struct TSearchPosition {
    int column = 1;
    int category = 1;
    int columnSwitches = 0;
};
// Advances position; true when it switched to another column.
bool advanceSearchPosition(TSearchPosition& position);
// Every category was visited: three column switches and back at the start category.
inline bool searchWalkComplete(const TSearchPosition& position, int startCategory)
{
    return position.columnSwitches == 3 && position.category == startCategory;
}

// The progress bar's next percentage after one more category: 100 from 90 on, else steps of 1.6.
int nextSearchProgress(int percent, int& stepCounter);

// The tab position that shows notebook page pageIndex: the last t with map[t] == pageIndex, else 0.
int notebookToTab(const TTabToPage& map, int pageIndex);

// Writes the bytes of an 8-bit text to stream; nothing for an empty text.
void appendLineToStream(QByteArray& stream, const QByteArray& text);
