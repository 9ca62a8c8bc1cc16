/*
 * Implements the formatting operations on a TTextFieldControl. Most of them read the selection's
 * character attributes or the paragraph attributes, change a field, and write them back with a
 * mask that names only what changed. The colour and sort operations take the edit lock through the
 * TLockRequest they are given. The colour operation first scans the document's fragments and asks
 * for the lock only when a character would change. Sorting and inserting near the caret wrap their
 * document changes in an edit block.
 */
#include "categories/TextFormatting.h"

#include "categories/ElementColors.h"
#include "categories/TextCaret.h"

#include <QCollator>
#include <QLocale>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

using platform::TParaAttributes;
using platform::TTextAttributes;

// Flips one style flag of the selection's attributes. A style value other than the four listed
// returns without writing anything.
void toggleStyle(TTextFieldControl* field, unsigned style)
{
    TTextAttributes a = field->selAttributes();
    switch (style) {
    case platform::ATTR_BOLD: a.bold = !a.bold; break;
    case platform::ATTR_ITALIC: a.italic = !a.italic; break;
    case platform::ATTR_UNDERLINE: a.underline = !a.underline; break;
    case platform::ATTR_STRIKEOUT: a.strikeOut = !a.strikeOut; break;
    default: return;
    }
    field->setSelAttributes(a, style);
}

void changeFontSize(TTextFieldControl* field, int delta)
{
    TTextAttributes a = field->selAttributes();
    // Example: size 1 with delta -1 would give 0, so nothing is written; size 10 with delta -1
    // becomes 9.
    if (a.size + delta >= 1) {
        a.size += delta;
        field->setSelAttributes(a, platform::ATTR_SIZE);
    }
}

void changeIndent(TTextFieldControl* field, bool outdent)
{
    TParaAttributes p = field->paraAttributes();
    // Outdenting clamps at 0, so an indent of 7 goes to 0 and 25 goes to 15. Indenting adds 10
    // with no upper bound.
    if (outdent)
        p.firstIndent = p.firstIndent < 10 ? 0 : p.firstIndent - 10;
    else
        p.firstIndent += 10;
    field->setParaAttributes(p, platform::PARA_FIRSTINDENT);
}

void toggleBullets(TTextFieldControl* field)
{
    TParaAttributes p = field->paraAttributes();
    p.numbering = !p.numbering;
    // Turning numbering on sets the first indent to 5 and turning it off resets it to 0, whatever
    // the indent was before.
    p.firstIndent = p.numbering ? 5 : 0;
    field->setParaAttributes(p, platform::PARA_NUMBERING | platform::PARA_FIRSTINDENT);
}

void setAlignment(TTextFieldControl* field, Qt::Alignment alignment)
{
    // A default TParaAttributes is enough here, since the mask names only the alignment.
    TParaAttributes p;
    p.alignment = alignment;
    field->setParaAttributes(p, platform::PARA_ALIGNMENT);
}

namespace {

// The colour a character shows; text without a colour of its own shows in black.
QColor characterColor(const QTextCharFormat& format)
{
    return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor(Qt::black);
}

// Walks the blocks from the one holding start while they begin before end, and each block's
// fragments, clipping each fragment to [start, end). Returns true at the first overlapping
// fragment whose rgb() differs from color.
bool anyCharacterDiffers(const QTextDocument* document, int start, int end, const QColor& color)
{
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            // from < to skips fragments that only touch the range, such as one that ends exactly
            // at start.
            if (from < to && characterColor(fragment.charFormat()).rgb() != color.rgb())
                return true;
        }
    }
    return false;
}

bool onlyBlanks(const QString& line)
{
    // An empty line counts as blank too, because all_of is true on an empty range.
    return std::all_of(line.begin(), line.end(), [](QChar c) { return c == u' '; });
}

} // namespace

bool applyFontColorToSelection(TTextFieldControl* field, uint32_t color, const TLockRequest& lock)
{
    const QColor wanted = colorOfValue(color, Qt::black);
    const QTextCursor cursor = field->textCursor();
    // Returns before the lock is asked for when nothing is selected or every selected character
    // already has the colour, so a no-op never takes the lock.
    if (!cursor.hasSelection()
        || !anyCharacterDiffers(field->document(), cursor.selectionStart(), cursor.selectionEnd(), wanted))
        return false;
    if (!lock())
        return false;
    // A fresh attributes value carries only the colour, and ATTR_COLOR names it alone.
    TTextAttributes a;
    a.color = wanted;
    field->setSelAttributes(a, platform::ATTR_COLOR);
    return true;
}

QString sortedLinesText(const QStringList& lines)
{
    // Collation follows the locale without case, so 'apple', 'Banana', 'cherry' keep that order
    // instead of the code-point order that puts 'Banana' first. stable_sort keeps lines that
    // compare equal in their given order.
    QCollator collator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList sorted = lines;
    std::stable_sort(sorted.begin(), sorted.end(),
        [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    QString text;
    // Example: {"b", "", "a"} sorts to {"", "a", "b"}. The blank first line is dropped, "a" gets a
    // break, and the last line "b" goes in as it is, giving "a\nb". A last line is kept even when
    // it is blank.
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        if (i + 1 == sorted.size())
            text += sorted[i];
        else if (!onlyBlanks(sorted[i]))
            text += sorted[i] + u'\n';
    }
    return text;
}

void sortRichEdit(TTextFieldControl* field, const QString& fontName, int fontSize, const TLockRequest& lock)
{
    if (!lock())
        return;
    // The selection's text is split at '\r' before the selection is removed.
    const QStringList lines = field->selText().split(u'\r');
    QTextCursor cursor = field->textCursor();
    // The edit block is opened on the document, so the later insertion through another cursor
    // falls inside it until endEditBlock.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    field->setTextCursor(cursor);
    // NormalizeText runs on the field after the removal and before the insertion, which then goes
    // through the field's current cursor.
    NormalizeText(field, fontName, fontSize);
    QTextCursor insert = field->textCursor();
    insert.insertText(sortedLinesText(lines));
    field->setTextCursor(insert);
    cursor.endEditBlock();
}

bool rtfOnProtectChange(TTextFieldControl* field)
{
    // The user's cursor is saved before selectAll and put back after the protection is cleared.
    const QTextCursor kept = field->textCursor();
    field->selectAll();
    TTextAttributes a;
    a.protect = false;
    field->setSelAttributes(a, platform::ATTR_PROTECTED);
    field->setTextCursor(kept);
    return true;
}

TFormatBrush captureFormat(const TTextFieldControl* field)
{
    TFormatBrush brush;
    brush.character = field->selAttributes();
    brush.paragraph = field->paraAttributes();
    return brush;
}

void applyFormat(const TFormatBrush& brush, TTextFieldControl* target, TTextFieldControl* paragraphTarget)
{
    target->setSelAttributes(brush.character,
        platform::ATTR_SIZE | platform::ATTR_COLOR | platform::ATTR_STYLE | platform::ATTR_NAME | platform::ATTR_CHARSET
            | platform::ATTR_PITCH);
    // A null paragraphTarget means only character attributes are applied.
    if (paragraphTarget)
        paragraphTarget->setParaAttributes(brush.paragraph,
            platform::PARA_FIRSTINDENT | platform::PARA_LEFTINDENT | platform::PARA_RIGHTINDENT
                | platform::PARA_NUMBERING | platform::PARA_ALIGNMENT);
}

QStringList paragraphLines(const TTextFieldControl* field)
{
    QStringList lines;
    // One entry per QTextBlock, so on-screen wrapping never splits a line.
    for (QTextBlock block = field->document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

void insertParagraphNearCaret(TTextFieldControl* field, const QString& text)
{
    QTextDocument* document = field->document();
    const int caretBlock = field->textCursor().blockNumber();
    const QTextBlock next = document->findBlockByNumber(caretBlock + 1);
    // after is the paragraph that the new one follows: the caret's paragraph when the next one has
    // text, else the one before it. Example: caret in paragraph 3 with paragraph 4 empty gives
    // after = 2. A caret in paragraph 0 with no text after it gives -1.
    const int after = next.isValid() && !next.text().isEmpty() ? caretBlock : caretBlock - 1;

    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // At -1 the text becomes the new first paragraph, and the cursor is moved back to the end of
    // the inserted text.
    if (after < 0) {
        cursor.movePosition(QTextCursor::Start);
        cursor.insertText(text);
        cursor.insertBlock();
        cursor.movePosition(QTextCursor::PreviousBlock);
        cursor.movePosition(QTextCursor::EndOfBlock);
    } else {
        const QTextBlock block = document->findBlockByNumber(after);
        // replace is decided before inserting. When the paragraph at after is empty, the text goes
        // into a new paragraph behind it and the empty paragraph's break is then deleted.
        const bool replace = block.text().isEmpty();
        // position + length - 1 is the end of the paragraph's text, just before its block
        // separator.
        cursor.setPosition(block.position() + block.length() - 1);
        cursor.insertBlock();
        cursor.insertText(text);
        if (replace) {
            QTextCursor join(document);
            join.setPosition(block.position());
            join.deleteChar(); // the empty paragraph's end: the new line takes its place
        }
    }
    cursor.endEditBlock();
    // The field's caret ends at the end of the inserted text.
    field->setTextCursor(cursor);
}
