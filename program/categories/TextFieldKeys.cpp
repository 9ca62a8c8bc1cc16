#include "categories/TextFieldKeys.h"

#include "categories/CategoryContent.h"
#include "categories/CategoryStore.h"
#include "categories/ElementColors.h"
#include "categories/TextCaret.h"
#include "categories/TextFormatting.h"
#include "mainwindow/MainWindowState.h"
#include "pages/FieldColors.h"
#include "pages/PagesAndTabs.h"
#include "shared/ZoomHelper.h"
#include "shell/MessageRoutines.h"
#include "shell/Trace.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

namespace {

constexpr Qt::KeyboardModifiers kShiftState = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The character the key types, 0 for none. Ctrl with a letter types the control character.
char16_t typedCharacter(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int key = event->key();
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return char16_t(key - Qt::Key_A + 1);
    const QString text = event->text();
    if (text.isEmpty() || text.at(0).unicode() == 0x7F)
        return 0;
    return text.at(0).unicode();
}

TTextFieldControl* asField(QWidget* element)
{
    return static_cast<TTextFieldControl*>(element);
}

void selectAllOf(QWidget* element)
{
    if (auto* field = qobject_cast<TTextFieldControl*>(element))
        field->selectAll();
    else if (auto* line = qobject_cast<QLineEdit*>(element))
        line->selectAll();
}

} // namespace

void limitLineLength(QLineEdit* line)
{
    if (line && line->maxLength() != MAX_CATEGORY_VALUE_LENGTH) {
        // Cutting a longer text would report a change while the change is still being handled. The line
        // sets its text anew, which puts the caret at the end: it is put back where the user had it.
        const QSignalBlocker quiet(line);
        const int caret = line->cursorPosition();
        const int start = line->hasSelectedText() ? line->selectionStart() : caret;
        const int end = line->hasSelectedText() ? line->selectionEnd() : caret;
        line->setMaxLength(MAX_CATEGORY_VALUE_LENGTH);
        const int length = int(line->text().size());
        const int anchor = std::min(caret == start ? end : start, length);
        line->setCursorPosition(anchor);
        line->cursorForward(true, std::min(caret, length) - anchor);
    }
}

TTextFieldKeys::TTextFieldKeys(TCategoryStore& store, TMainWindowState& state, TTextFieldKeysHost& host,
    QObject* parent)
    : QObject(parent)
    , store_(store)
    , state_(state)
    , host_(host)
{
}

void TTextFieldKeys::attach()
{
    connect(&store_.pages().elements(), &TElementModel::change, this, &TTextFieldKeys::ctlOnChangeSaveTest);
}

bool TTextFieldKeys::handleKey(QWidget* element, QKeyEvent* event)
{
    limitLineLength(qobject_cast<QLineEdit*>(element));
    int key = event->key();
    Qt::KeyboardModifiers shift = event->modifiers() & kShiftState;
    if (key == Qt::Key_Backtab) {
        key = Qt::Key_Tab;
        shift |= Qt::ShiftModifier;
    }
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    if (event->modifiers() & Qt::KeypadModifier) {
        if (key == Qt::Key_Minus)
            key = KEY_NUMPAD_SUBTRACT;
        else if (key == Qt::Key_Plus)
            key = KEY_NUMPAD_ADD;
    }
    char16_t character = typedCharacter(event);

    ctlOnKeyDown(element, key, shift);

    bool swallowed = false;
    if (character != 0) {
        // The main window's key press: the character of a handled key is dropped.
        if (keyHandled)
            character = 0;
        keyHandled = false;
        if (character != 0 && TElementModel::isTextField(element))
            ctlOnKeyPress(element, character);
        swallowed = character == 0;
    }
    if (key == 0 || swallowed)
        return true;
    return !lockBeforeTyping(element, event);
}

// Taken before the control types the key, the lock's reload for another copy's save comes first and the
// key lands in the reloaded text where the user put the caret; a refused key never reaches the text.
// Other changes (paste, drops) still take the lock from the change handler.
bool TTextFieldKeys::lockBeforeTyping(QWidget* element, const QKeyEvent* event)
{
    if (store_.categoryChanged || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return true;
    auto* field = qobject_cast<TTextFieldControl*>(element);
    auto* line = qobject_cast<QLineEdit*>(element);
    if ((!field && !line) || (field && field->isReadOnly()) || (line && line->isReadOnly()))
        return true;
    const QTextCursor fieldCaret = field ? field->textCursor() : QTextCursor();
    const int caret = field ? fieldCaret.position() : line->cursorPosition();
    const int length = field ? field->document()->characterCount() - 1 : int(line->text().size());
    const bool selection = field ? fieldCaret.hasSelection() : line->hasSelectedText();
    const int key = event->key();
    bool types = !event->text().isEmpty() && event->text().at(0).isPrint();
    TTypingReach reach = TTypingReach::INSERTS;
    if (key == Qt::Key_Backspace) {
        types = selection || caret > 0;
        reach = TTypingReach::ERASES_BEFORE;
    } else if (key == Qt::Key_Delete) {
        types = selection || caret < length;
        reach = TTypingReach::ERASES_AFTER;
    } else if (isEnter(key)) {
        types = field != nullptr;
    }
    return !types || store_.lockForTyping(element, reach);
}

void TTextFieldKeys::backgroundShortcut(QWidget* element, uint32_t color)
{
    setElementBackgroundColor(element, color, [this] { return store_.lockActualCategory(); });
}

void TTextFieldKeys::fontColorShortcut(QWidget* element, uint32_t color)
{
    if (auto* field = qobject_cast<TTextFieldControl*>(element)) {
        applyFontColorToSelection(field, color, [this] { return store_.lockActualCategory(); });
    } else if (store_.lockActualCategory()) {
        // A line's colour is stored with the category: without the lock it would not be saved.
        setElementFontValue(element, color);
    }
}

void TTextFieldKeys::moveTo(QWidget* target, int& key)
{
    key = 0;
    keyHandled = true;
    activateNextTextField(target);
}

bool TTextFieldKeys::moveBetweenElements(QWidget* element, int& key, Qt::KeyboardModifiers shift)
{
    const bool ctrl = shift & Qt::ControlModifier;
    const bool alt = shift & Qt::AltModifier;
    const bool withShift = shift & Qt::ShiftModifier;
    const int line = getCaretLine(element);
    const int lines = getLineCount(element);
    const bool inLastLine = line + 1 >= lines;

    if ((isEnter(key) && withShift) || (key == Qt::Key_Up && !ctrl && !alt && line == 0)) {
        moveTo(host_.getUpperCorvellumElement(element), key);
        return true;
    }
    const QString name = element->objectName();
    if (isEnter(key) && state_.searchState() == TSearchState::Idle
        && (name.contains(u"Title") || name.contains(u"de"))) {
        moveTo(host_.getLowerCorvellumElement(element), key);
        return true;
    }
    if (key == Qt::Key_Down && !ctrl && !alt && !withShift
        && (inLastLine || (line + 2 == lines && isNextLineBlank(element)))) {
        moveTo(host_.getLowerCorvellumElement(element), key);
        return true;
    }
    if (key == Qt::Key_Left && !alt && line == 0 && getCaretColumn(element) == 0) {
        moveTo(host_.getLeftCorvellumElement(element), key);
        return true;
    }
    if (key == Qt::Key_Right && !alt && !withShift && inLastLine) {
        const TTextFieldControl* field = qobject_cast<TTextFieldControl*>(element);
        const auto* edit = qobject_cast<QLineEdit*>(element);
        const int length = field ? int(field->lineText(line).size()) : edit ? int(edit->text().size()) : 0;
        if (length < getCaretColumn(element) + 1) {
            moveTo(host_.getRightCorvellumElement(element), key);
            return true;
        }
    }
    if (key == Qt::Key_PageUp && line == 0) {
        key = 0;
        return true;
    }
    if (key == Qt::Key_PageDown && !withShift && inLastLine && isNextLineBlank(element)) {
        key = 0;
        return true;
    }
    return false;
}

namespace {

// The modifiers a row of the elements' table asks for. Ctrl counts whatever else is held (Ctrl + Alt + R is
// Ctrl + R); "Alt alone" is Alt with nothing else.
using TKeyModifiersMatch = bool (*)(Qt::KeyboardModifiers shift, bool selection);

bool ctrl(Qt::KeyboardModifiers shift, bool)
{
    return shift & Qt::ControlModifier;
}
bool altAlone(Qt::KeyboardModifiers shift, bool)
{
    return shift == Qt::AltModifier;
}
bool ctrlOrAltAlone(Qt::KeyboardModifiers shift, bool selection)
{
    return ctrl(shift, selection) || altAlone(shift, selection);
}
bool ctrlShift(Qt::KeyboardModifiers shift, bool selection)
{
    return ctrl(shift, selection) && (shift & Qt::ShiftModifier);
}
bool ctrlOrSelection(Qt::KeyboardModifiers shift, bool selection)
{
    return ctrl(shift, selection) || selection;
}
bool shiftWithCtrlOrSelection(Qt::KeyboardModifiers shift, bool selection)
{
    return (shift & Qt::ShiftModifier) && ctrlOrSelection(shift, selection);
}

enum TEditKeyEffect {
    CONSUMES = 1, // the control never sees the key
    HANDLED = 2,  // the character the key types is swallowed
};

struct TEditKey {
    int key;
    TKeyModifiersMatch modifiers;
    bool textFieldOnly;
    int effect; // TEditKeyEffect flags
    void (*act)(TTextFieldKeys& keys, QWidget* element);
};

} // namespace

void TTextFieldKeys::ctlOnKeyDown(QWidget* element, int& key, Qt::KeyboardModifiers shift)
{
    if (keyHandled && keepKeyHandled)
        keepKeyHandled = false;
    else
        keyHandled = false;

    // The elements' own editing keys, tried in this order; the first row that matches acts. The keys that
    // run a command of the window (the full-page view, the date, the next hit of a search, Ctrl + I) are
    // rows of the window's key table, which sees every key before the element.
    static const TEditKey editKeys[] = {
        // A text field's selection: style, size and indent of its paragraphs.
        {Qt::Key_I, altAlone, true, CONSUMES,
            [](TTextFieldKeys&, QWidget* e) { toggleStyle(asField(e), platform::ATTR_ITALIC); }},
        {KEY_NUMPAD_SUBTRACT, ctrl, true, CONSUMES,
            [](TTextFieldKeys&, QWidget* e) { changeFontSize(asField(e), -1); }},
        {KEY_NUMPAD_ADD, ctrl, true, CONSUMES, [](TTextFieldKeys&, QWidget* e) { changeFontSize(asField(e), +1); }},
        {Qt::Key_Tab, shiftWithCtrlOrSelection, true, CONSUMES,
            [](TTextFieldKeys&, QWidget* e) { changeIndent(asField(e), true); }},
        {Qt::Key_Tab, ctrlOrSelection, true, CONSUMES,
            [](TTextFieldKeys&, QWidget* e) { changeIndent(asField(e), false); }},
        // Every element: colours, plain formatting, select all.
        {Qt::Key_R, ctrlShift, false, CONSUMES,
            [](TTextFieldKeys& k, QWidget* e) { k.backgroundShortcut(e, LIGHT_RED); }},
        {Qt::Key_G, ctrlShift, false, CONSUMES,
            [](TTextFieldKeys& k, QWidget* e) { k.backgroundShortcut(e, LIGHT_GREY); }},
        {Qt::Key_R, ctrlOrAltAlone, false, CONSUMES,
            [](TTextFieldKeys& k, QWidget* e) { k.fontColorShortcut(e, FONT_RED); }},
        {Qt::Key_G, ctrlOrAltAlone, false, CONSUMES,
            [](TTextFieldKeys& k, QWidget* e) { k.fontColorShortcut(e, FONT_SILVER); }},
        {Qt::Key_N, ctrl, false, CONSUMES | HANDLED, [](TTextFieldKeys& k, QWidget* e) { k.normalizeShortcut(e); }},
        // Not consumed: the line or field still sees Alt + A, only its character is swallowed.
        {Qt::Key_A, altAlone, false, HANDLED, [](TTextFieldKeys&, QWidget* e) { selectAllOf(e); }},
    };
    auto* field = qobject_cast<TTextFieldControl*>(element);
    const bool selection = field && field->selLength() > 0;
    for (const TEditKey& row : editKeys) {
        if (row.key != key || !row.modifiers(shift, selection) || (row.textFieldOnly && !field))
            continue;
        row.act(*this, element);
        if (row.effect & HANDLED)
            keyHandled = true;
        if (row.effect & CONSUMES)
            key = 0;
        break;
    }

    if (!isEnter(key) && key != Qt::Key_F3 && key != Qt::Key_Left && key != Qt::Key_Up && key != Qt::Key_Right
        && key != Qt::Key_Down)
        state_.setSearchState(TSearchState::Idle);
    if (state_.freeformModeOn())
        return;
    moveBetweenElements(element, key, shift);
    // Enter with a hit shown continues the search: the window's table takes that key before the element.
    if (!isEnter(key) || state_.searchState() != TSearchState::Found)
        state_.setSearchState(TSearchState::Idle);
}

void TTextFieldKeys::normalizeShortcut(QWidget* element)
{
    if (!store_.lockActualCategory())
        return;
    if (auto* field = qobject_cast<TTextFieldControl*>(element)) {
        const TElementModel& elements = store_.pages().elements();
        NormalizeText(field, elements.settings.userFontMain, elements.layout().textFieldFontSize);
    } else if (auto* line = qobject_cast<QLineEdit*>(element)) {
        setElementFontValue(line, CATEGORY_COLOR_BLACK);
    }
}

void TTextFieldKeys::ctlOnKeyPress(QWidget* element, char16_t& character)
{
    auto* field = qobject_cast<TTextFieldControl*>(element);
    if (!field)
        return;
    unsigned style = 0;
    switch (character) {
    case 2:
    case 6: style = platform::ATTR_BOLD; break;
    case 11: style = platform::ATTR_ITALIC; break;
    case 21: style = platform::ATTR_UNDERLINE; break;
    case 4: style = platform::ATTR_STRIKEOUT; break;
    default: return;
    }
    character = 0;
    toggleStyle(field, style);
}

void TTextFieldKeys::ctlOnChangeSaveTest(QWidget* element)
{
    if (store_.loadingCategory || state_.applyingFonts() || state_.startingUp())
        return;
    try {
        auto* line = qobject_cast<QLineEdit*>(element);
        limitLineLength(line);
        if (!store_.categoryChanged)
            store_.lockActualCategory();
        int maximum = 0;
        qsizetype length = 0;
        if (const auto* field = qobject_cast<const TTextFieldControl*>(element)) {
            maximum = field->maxLength();
            length = field->textLength();
        } else if (line) {
            maximum = line->maxLength();
            length = line->text().size();
        }
        if (maximum > 0 && length > maximum - 1)
            showError(QStringLiteral("Textfield is full! Delete some lines or use another one!"));
    } catch (...) {
        traceMessage(QStringLiteral("Exception"));
        if (!textLimitReported) {
            textLimitReported = true;
            showError(QStringLiteral("An Text-Exception has occured: 32KB limit of this text field is reached!\r\n"
                                     "This is a bug of your system and NOT of Corvellum.\r\nThe problem lays in your "
                                     "version of riched20.dll and riched32.dll!\r\nWe strongly recommend to replace "
                                     "them!"));
        }
    }
}
