#pragma once
// Formatting operations on a text field's selection and its paragraphs, shared by the element keys, the
// formatting tool bar and the element menu. Operations that need the edit lock take it through lock;
// the others change the field, and the field's change event takes the lock.
#include "pages/TextFieldControl.h"

#include <QStringList>
#include <cstdint>
#include <functional>

using TLockRequest = std::function<bool()>;

void toggleStyle(TTextFieldControl* field, unsigned style); // ATTR_BOLD, ATTR_ITALIC, ...
void changeFontSize(TTextFieldControl* field, int delta);   // never below 1 point
void changeIndent(TTextFieldControl* field, bool outdent);  // first-line indent by 10
void toggleBullets(TTextFieldControl* field);
void setAlignment(TTextFieldControl* field, Qt::Alignment alignment);

// Colours the selection when a character of it has another colour and the lock is granted; an empty
// or already coloured selection takes no lock. False when nothing changed.
bool applyFontColorToSelection(TTextFieldControl* field, uint32_t color, const TLockRequest& lock);

// The sorted lines as they are inserted: case-insensitive in the locale's order, blank lines dropped
// but the last, each line but the last followed by a paragraph break.
QString sortedLinesText(const QStringList& lines);
// Sorts the selected lines of the field under the lock, as one undo step.
void sortRichEdit(TTextFieldControl* field, const QString& fontName, int fontSize, const TLockRequest& lock);

// An edit of protected text goes ahead and the whole field loses its protection; the user's selection
// stays, so typing over a selected protected range replaces it.
bool rtfOnProtectChange(TTextFieldControl* field);

// The captured attributes of the format brush.
struct TFormatBrush {
    platform::TTextAttributes character;
    platform::TParaAttributes paragraph;
    TFormatBrush() { character.name = QStringLiteral("Arial"); }
};
TFormatBrush captureFormat(const TTextFieldControl* field);
// Characters go to the selection of target, paragraphs to those of paragraphTarget.
void applyFormat(const TFormatBrush& brush, TTextFieldControl* target, TTextFieldControl* paragraphTarget);

// The lines of a field as the user typed them (its paragraphs).
QStringList paragraphLines(const TTextFieldControl* field);
// Inserts a line of text as a paragraph of its own near the caret's paragraph: after it when the next
// paragraph holds text, else before it; an empty paragraph at that place is replaced.
void insertParagraphNearCaret(TTextFieldControl* field, const QString& text);
