#pragma once
// The two clipboard texts that carry a whole category or one page between categories and between
// running copies: a short header that says what follows, then category-file lines, each line ended
// by CR LF.
#include "shared/LoadSaveColumn.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

inline constexpr int CATEGORY_CLIPBOARD_HEADER_LINES = 6;
inline constexpr int PAGE_CLIPBOARD_HEADER_LINES = 5;

// fileLines: the category file's lines as read from disk.
QString categoryClipboardText(const QString& name, const QString& colorWord, const QStringList& fileLines);
// pageBlock: the page block as the category writer writes it (8-bit bytes).
QString pageClipboardText(const QString& pageName, const QByteArray& pageBlock);

// A line equal to the start tag, in any letter case.
bool textHoldsCategory(const QString& text);
bool textHoldsPage(const QString& text);

// What the header of a category text says; missing lines give "xxx" and NORMAL.
struct TCategoryClipboardHeader {
    QString name;
    TCategoryColor color = CATEGORYNORMAL;
};
TCategoryClipboardHeader readCategoryClipboardHeader(const QStringList& lines);
// The page name of a page text; "xxx" when missing.
QString readPageClipboardName(const QStringList& lines);

// The colour of an upper-case colour word; any other text is NORMAL.
TCategoryColor categoryColorFromWord(const QString& word);

// The category file that pasting writes: the text without its first six lines, whatever they are.
QByteArray categoryFileFromClipboard(const QStringList& lines);
// Index of the page line that starts the block in a page text (one before its page configuration
// line); -1 when there is none.
int pageBlockStart(const QStringList& lines);
