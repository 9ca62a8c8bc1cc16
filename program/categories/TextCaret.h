#pragma once
// Caret and line helpers of the page elements: lines are the lines as shown (a wrapped paragraph
// has several), counted from 0; a title or description line is one line.
#include "pages/TextFieldControl.h"

#include <QString>

class QWidget;
class TElementModel;

int getCaretLine(const QWidget* element);   // 0 for a line edit
int getCaretColumn(const QWidget* element); // a line edit's selection start
int getLineCount(const QWidget* element);   // 1 for a line edit
// The line after the caret line is empty or one blank; always true for a line edit.
bool isNextLineBlank(const QWidget* element);
// Focuses an element with the caret at the start of a text field or the end of a line, scrolled
// into view; nothing for nullptr.
void activateNextTextField(QWidget* element);

// Word wrap of every text field of every page.
void performWordWrap(TElementModel& elements, bool wordWrap);
// Plain formatting for the selection: left, unindented, single-spaced paragraphs without bullets,
// and the main font at the text field size in the window text colour without style or highlight.
void NormalizeText(TTextFieldControl* field, const QString& fontName, int fontSize);
// Finds text from startPos to the end (any letter case) and selects it; false changes nothing.
bool selectWrappedWord(TTextFieldControl* field, const QString& text, int startPos);
// The character nearest to a point of the field's client area; 0 when it cannot be had.
int geTJvRichEditCharIndexByPos(const TTextFieldControl* field, int x, int y);
// Whether the field holds an embedded object (a picture); a field that cannot be asked counts as one.
bool areThereObjectsInRichEdit(const TTextFieldControl* field);
