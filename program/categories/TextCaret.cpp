/*
 * Reads and moves the caret in page elements, which are either rich text fields or one-line edits.
 * Each helper checks the widget's type with qobject_cast and gives a fixed answer for a line edit,
 * another widget or null, so callers need no type checks. The formatting helpers apply attributes
 * only to the roles named in their masks.
 */
#include "categories/TextCaret.h"

#include "pages/ElementModel.h"
#include "shell/MessageRoutines.h"

#include <QLineEdit>

namespace {
// qobject_cast gives null both for null and for any widget of another type.
const TTextFieldControl* asField(const QWidget* element)
{
    return qobject_cast<const TTextFieldControl*>(element);
}
const QLineEdit* asLine(const QWidget* element)
{
    return qobject_cast<const QLineEdit*>(element);
}
} // namespace

int getCaretLine(const QWidget* element)
{
    const TTextFieldControl* field = asField(element);
    return field ? field->caretLine() : 0;
}

int getCaretColumn(const QWidget* element)
{
    if (const TTextFieldControl* field = asField(element))
        return field->caretColumn();
    // With a selection, a line edit reports where the selection starts rather than where its caret
    // is.
    if (const QLineEdit* line = asLine(element))
        return line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    return 0;
}

int getLineCount(const QWidget* element)
{
    const TTextFieldControl* field = asField(element);
    // Anything that is not a text field, null included, counts as one line.
    return field ? field->lineCount() : 1;
}

bool isNextLineBlank(const QWidget* element)
{
    const TTextFieldControl* field = asField(element);
    if (!field)
        return true;
    const QString next = field->lineText(field->caretLine() + 1);
    return next.isEmpty() || next == u" ";
}

void activateNextTextField(QWidget* element)
{
    if (auto* field = qobject_cast<TTextFieldControl*>(element)) {
        // Selecting one character and then none leaves the caret at position 0 with nothing
        // selected.
        field->setSelection(0, 1);
        field->setSelection(0, 0);
        field->ensureCursorVisible();
    } else if (auto* line = qobject_cast<QLineEdit*>(element)) {
        // The caret of a line edit goes to the end of its text.
        line->setSelection(int(line->text().size()), 1);
        line->setCursorPosition(int(line->text().size()));
    }
    if (element)
        element->setFocus(Qt::OtherFocusReason);
}

void performWordWrap(TElementModel& elements, bool wordWrap)
{
    runGuarded(QStringLiteral("performWordWrap"), [&] {
        // Pages are counted from 1 to MAX_PAGES inclusive.
        for (int page = 1; page <= MAX_PAGES; ++page)
            for (TTextFieldControl* field : elements.textFieldsOfPage(page))
                field->setWordWrap(wordWrap);
    });
}

void NormalizeText(TTextFieldControl* field, const QString& fontName, int fontSize)
{
    if (!field)
        return;
    platform::TParaAttributes para;
    para.alignment = Qt::AlignLeft;
    para.lineSpacing = 100;
    // Only the flagged paragraph properties change; indents and numbering take the values para was
    // built with.
    field->setParaAttributes(para,
        platform::PARA_ALIGNMENT | platform::PARA_FIRSTINDENT | platform::PARA_LEFTINDENT | platform::PARA_RIGHTINDENT
            | platform::PARA_NUMBERING | platform::PARA_LINESPACING);
    platform::TTextAttributes chars; // window text colour, no highlight, no style, not protected
    chars.name = fontName;
    // A size of 0 or less keeps the field's current point size.
    chars.size = fontSize > 0 ? fontSize : field->font().pointSizeF();
    field->setSelAttributes(chars,
        platform::ATTR_NAME | platform::ATTR_SIZE | platform::ATTR_COLOR | platform::ATTR_BACKCOLOR
            | platform::ATTR_STYLE | platform::ATTR_PROTECTED | platform::ATTR_CHARSET | platform::ATTR_PITCH);
}

bool selectWrappedWord(TTextFieldControl* field, const QString& text, int startPos)
{
    if (!field || text.isEmpty())
        return false;
    // A negative start is treated as 0.
    const int hit = field->findText(text, std::max(startPos, 0));
    if (hit < 0)
        return false;
    // A hidden field gets the selection but not the focus.
    if (!field->isHidden())
        field->setFocus(Qt::OtherFocusReason);
    field->setSelection(hit, int(text.size()));
    field->ensureCursorVisible();
    return true;
}

int geTJvRichEditCharIndexByPos(const TTextFieldControl* field, int x, int y)
{
    // Any failure, and a null field, both give 0.
    return runGuarded(QStringLiteral("geTJvRichEditCharIndexByPos"), 0,
        [&] { return field ? field->charIndexAt(QPoint(x, y)) : 0; });
}

bool areThereObjectsInRichEdit(const TTextFieldControl* field)
{
    // A null field counts as holding objects.
    return !field || field->areThereObjects();
}
