#include "CategoryStoreTestSupport.h"
#include "categories/TextCaret.h"

#include <gtest/gtest.h>

using namespace storetest;

namespace {

struct TextFieldKeysTest : StoreTest {
    std::unique_ptr<TCopy> c;
    QWidget* left = nullptr;
    QWidget* right = nullptr;

    void SetUp() override
    {
        StoreTest::SetUp();
        c = copy();
        c->store->LoadCategory();
        c->form.show();
        // Lines as shown are the paragraphs here, whatever the fields' widths.
        performWordWrap(c->pages->elements(), false);
        TFakeTextFieldKeysHost& h = c->keysHost;
        // Up and down follow the reading order of the page; left and right are set by a test.
        const auto step = [this](QWidget* from, int by) -> QWidget* {
            const QList<QWidget*> order = c->pages->elements().readingOrder(1);
            const auto i = order.indexOf(from) + by;
            return i >= 0 && i < order.size() ? order[i] : nullptr;
        };
        h.upper = [step](QWidget* w) { return step(w, -1); };
        h.lower = [step](QWidget* w) { return step(w, +1); };
        h.left = [this](QWidget*) { return left; };
        h.right = [this](QWidget*) { return right; };
    }
    TTextFieldControl* field(int k) const { return c->field(1, k); }
    QLineEdit* description(int k) const { return c->pages->elements().findDescriptionLine(1, k); }
    // Sends a key as the element gets it; true when the element did not see it.
    bool key(QWidget* w, int k, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& text = QString())
    {
        QKeyEvent event(QEvent::KeyPress, k, m, text);
        return c->keys->handleKey(w, &event);
    }
};

TEST_F(TextFieldKeysTest, EnterAndArrowsMoveBetweenElements)
{
    field(1)->setPlainText(QStringLiteral("one\ntwo"));
    QTextCursor cursor = field(1)->textCursor();
    cursor.setPosition(0);
    field(1)->setTextCursor(cursor);

    // Enter in a description line moves to its field; Enter in a field is a line break.
    ASSERT_FALSE(description(2)->isHidden());
    EXPECT_TRUE(key(description(2), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
    EXPECT_EQ(c->form.focusWidget(), field(2));
    EXPECT_FALSE(key(field(2), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
    // Shift + Enter in a field moves to the element above.
    EXPECT_TRUE(key(field(2), Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("\r")));
    EXPECT_EQ(c->form.focusWidget(), description(2));

    // Down moves on only from the last line, or from the last but one when the last is one blank.
    field(1)->setFocus();
    field(1)->setSelection(0, 0);
    EXPECT_FALSE(key(field(1), Qt::Key_Down));
    field(1)->setPlainText(QStringLiteral("one\n "));
    field(1)->setSelection(0, 0);
    EXPECT_TRUE(key(field(1), Qt::Key_Down));
    EXPECT_EQ(c->form.focusWidget(), description(2));

    // Right at the end of the last line moves right, at the end of an earlier line it does not.
    right = field(2);
    field(1)->setPlainText(QStringLiteral("one\ntwo"));
    field(1)->setSelection(3, 0);
    EXPECT_FALSE(key(field(1), Qt::Key_Right));
    field(1)->setSelection(7, 0);
    EXPECT_TRUE(key(field(1), Qt::Key_Right));
    EXPECT_EQ(c->form.focusWidget(), field(2));
    EXPECT_EQ(field(2)->selStart(), 0);

    // Without a neighbour the key is still taken; Page Up and Down never leave a line.
    left = nullptr;
    EXPECT_TRUE(key(field(2), Qt::Key_Left));
    EXPECT_EQ(c->form.focusWidget(), field(2));
    EXPECT_TRUE(key(description(2), Qt::Key_PageDown));

    // In the freeform editor the keys stay in the element.
    c->state.setFreeformModeOn(true);
    field(1)->setSelection(7, 0);
    EXPECT_FALSE(key(field(1), Qt::Key_Right));
    EXPECT_FALSE(key(description(2), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
}

// Enter with a hit shown belongs to the window's table (tests/mainwindow/KeyRulesTest.cpp): the element
// keeps the hit for it, and any other key ends it.
TEST_F(TextFieldKeysTest, AnyKeyButEnterEndsAShownHit)
{
    c->state.setSearchState(TSearchState::Found);
    key(description(2), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(c->state.searchState(), TSearchState::Found);
    EXPECT_NE(c->form.focusWidget(), field(2)); // no move while a hit is shown
    EXPECT_FALSE(key(field(1), Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
    EXPECT_EQ(c->state.searchState(), TSearchState::Idle);
}

TEST_F(TextFieldKeysTest, FormattingShortcutsOfATextField)
{
    TTextFieldControl* f = field(1);
    f->setFocus();
    typeText(f, QStringLiteral("abc"));
    f->setSelection(0, 3);
    // Ctrl + B types the character 2: it is swallowed and toggles bold.
    EXPECT_TRUE(key(f, Qt::Key_B, Qt::ControlModifier));
    EXPECT_TRUE(f->selAttributes().bold);
    EXPECT_TRUE(key(f, Qt::Key_K, Qt::ControlModifier));
    EXPECT_TRUE(f->selAttributes().italic);
    EXPECT_TRUE(key(f, Qt::Key_I, Qt::AltModifier, QStringLiteral("i")));
    EXPECT_FALSE(f->selAttributes().italic);
    const double size = f->selAttributes().size;
    EXPECT_TRUE(key(f, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, QStringLiteral("+")));
    EXPECT_DOUBLE_EQ(f->selAttributes().size, size + 1);
    EXPECT_EQ(f->toPlainText(), QStringLiteral("abc"));

    // Tab with a selection indents by 10; Shift + Tab at an indent of 7 goes to 0; Tab alone types.
    EXPECT_TRUE(key(f, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")));
    EXPECT_DOUBLE_EQ(f->paraAttributes().firstIndent, 10);
    platform::TParaAttributes seven;
    seven.firstIndent = 7;
    f->setParaAttributes(seven, platform::PARA_FIRSTINDENT);
    EXPECT_TRUE(key(f, Qt::Key_Backtab, Qt::ShiftModifier));
    EXPECT_DOUBLE_EQ(f->paraAttributes().firstIndent, 0);
    f->setSelection(3, 0);
    EXPECT_FALSE(key(f, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")));

    // Ctrl + R colours the selection red, Ctrl + Shift + G the field's background grey.
    f->setSelection(0, 1);
    EXPECT_TRUE(key(f, Qt::Key_R, Qt::ControlModifier));
    EXPECT_EQ(f->selAttributes().color, QColor(255, 0, 0));
    EXPECT_TRUE(key(f, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(elementBackgroundValue(f), TTextFieldKeys::LIGHT_GREY);
    EXPECT_TRUE(c->store->categoryChanged);
}

TEST_F(TextFieldKeysTest, HandledKeysSwallowTheirCharacter)
{
    QLineEdit* line = description(1);
    line->setText(QStringLiteral("word"));
    // The key is not consumed, but the character it types is swallowed.
    EXPECT_TRUE(key(line, Qt::Key_A, Qt::AltModifier, QStringLiteral("a")));
    EXPECT_EQ(line->selectedText(), QStringLiteral("word"));
    EXPECT_FALSE(c->keys->keyHandled);
    EXPECT_EQ(line->text(), QStringLiteral("word"));
    // A key without a character leaves the flag for the next character; the next key-down clears it.
    EXPECT_FALSE(key(line, Qt::Key_A, Qt::AltModifier));
    EXPECT_TRUE(c->keys->keyHandled);
    EXPECT_FALSE(key(line, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
    EXPECT_FALSE(c->keys->keyHandled);
    // Unless the main window asked to keep it once.
    c->keys->keyHandled = c->keys->keepKeyHandled = true;
    EXPECT_TRUE(key(line, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
    EXPECT_FALSE(c->keys->keepKeyHandled);
}

TEST_F(TextFieldKeysTest, CtrlNInALineHeldByAnotherCopyChangesNothing)
{
    QLineEdit* line = description(1);
    setElementFontValue(line, TTextFieldKeys::FONT_RED);
    platform::setReadOnly(c->path(), true); // the other copy's lock
    EXPECT_TRUE(key(line, Qt::Key_N, Qt::ControlModifier));
    EXPECT_EQ(elementFontValue(line), TTextFieldKeys::FONT_RED);
    EXPECT_EQ(boxes.texts().size(), 1u);
    platform::setReadOnly(c->path(), false);
    EXPECT_TRUE(key(line, Qt::Key_N, Qt::ControlModifier));
    EXPECT_EQ(elementFontValue(line), 0u);
}

// A line gets the length limit of the file at its first key, which sets its text anew: the key still
// lands at the caret, or over the selection.
TEST_F(TextFieldKeysTest, TheFirstKeyInALineLandsAtItsCaret)
{
    for (const bool selecting : {false, true}) {
        QLineEdit* line = description(selecting ? 2 : 1);
        {
            const QSignalBlocker asLoaded(line); // a load fills it without the change handler
            line->setText(QStringLiteral("abcd"));
        }
        line->setCursorPosition(1);
        if (selecting)
            line->cursorForward(true, 2);
        ASSERT_NE(line->maxLength(), MAX_CATEGORY_VALUE_LENGTH);
        sendKey(line, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        EXPECT_EQ(line->text(), selecting ? QStringLiteral("axd") : QStringLiteral("axbcd"));
        EXPECT_EQ(line->maxLength(), MAX_CATEGORY_VALUE_LENGTH);
    }
}

TEST_F(TextFieldKeysTest, CaretHelpers)
{
    TTextFieldControl* f = field(1);
    f->setPlainText(QStringLiteral("first\nsecond\n "));
    f->setSelection(9, 0);
    EXPECT_EQ(getCaretLine(f), 1);
    EXPECT_EQ(getCaretColumn(f), 3);
    EXPECT_EQ(getLineCount(f), 3);
    EXPECT_TRUE(isNextLineBlank(f));
    f->setSelection(0, 0);
    EXPECT_FALSE(isNextLineBlank(f));
    QLineEdit* line = description(1);
    line->setText(QStringLiteral("abc"));
    line->setCursorPosition(2);
    EXPECT_EQ(getCaretLine(line), 0);
    EXPECT_EQ(getCaretColumn(line), 2);
    EXPECT_EQ(getLineCount(line), 1);
    EXPECT_TRUE(isNextLineBlank(line));

    EXPECT_TRUE(selectWrappedWord(f, QStringLiteral("SECOND"), 0));
    EXPECT_EQ(f->selStart(), 6);
    EXPECT_EQ(f->selLength(), 6);
    EXPECT_FALSE(selectWrappedWord(f, QStringLiteral("first"), 1));
    EXPECT_EQ(f->selStart(), 6);

    performWordWrap(c->pages->elements(), false);
    EXPECT_FALSE(field(2)->wordWrap());
}

} // namespace
