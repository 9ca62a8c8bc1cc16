#include "categories/TextFieldKeys.h"

#include "categories/CategoryContent.h"
#include "categories/CategoryStore.h"
#include "categories/ElementColors.h"
#include "categories/TextCaret.h"
#include "categories/TextFormatting.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowState.h"
#include "pages/FieldColors.h"
#include "pages/PagesAndTabs.h"
#include "shared/ZoomHelper.h"
#include "shell/MessageRoutines.h"
#include "shell/Trace.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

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

} // namespace

void limitLineLength(QLineEdit* line)
{
    if (line && line->maxLength() != MAX_CATEGORY_VALUE_LENGTH) {
        // Cutting a longer text would report a change while the change is still being handled.
        const QSignalBlocker quiet(line);
        line->setMaxLength(MAX_CATEGORY_VALUE_LENGTH);
    }
}

TTextFieldKeys::TTextFieldKeys(TCategoryStore& store, TMainWindowState& state, TTextFieldKeysHost& host,
    TCommandRegistry& commands, QObject* parent)
    : QObject(parent)
    , store_(store)
    , state_(state)
    , host_(host)
    , commands_(commands)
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
// key lands in the reloaded text where the caret was; a refused key never reaches the text. Other
// changes (paste, drops) still take the lock from the change handler.
bool TTextFieldKeys::lockBeforeTyping(QWidget* element, const QKeyEvent* event)
{
    if (store_.categoryChanged || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return true;
    auto* field = qobject_cast<TTextFieldControl*>(element);
    auto* line = qobject_cast<QLineEdit*>(element);
    if ((!field && !line) || (field && field->isReadOnly()) || (line && line->isReadOnly()))
        return true;
    QTextCursor fieldCaret = field ? field->textCursor() : QTextCursor();
    const int caret = field ? fieldCaret.position() : line->cursorPosition();
    const int length = field ? field->document()->characterCount() - 1 : int(line->text().size());
    const bool selection = field ? fieldCaret.hasSelection() : line->hasSelectedText();
    const int key = event->key();
    bool types = !event->text().isEmpty() && event->text().at(0).isPrint();
    if (key == Qt::Key_Backspace)
        types = selection || caret > 0;
    else if (key == Qt::Key_Delete)
        types = selection || caret < length;
    else if (isEnter(key))
        types = field != nullptr;
    if (!types)
        return true;
    if (!store_.lockForTyping(element))
        return false;
    // A reload put the caret elsewhere: back to where the user typed, within the new text.
    if (field) {
        QTextCursor restored = field->textCursor();
        const int at = std::min(caret, field->document()->characterCount() - 1);
        if (restored.position() != at && !restored.hasSelection()) {
            restored.setPosition(at);
            field->setTextCursor(restored);
        }
    } else if (line->cursorPosition() != caret && !line->hasSelectedText()) {
        line->setCursorPosition(std::min(caret, int(line->text().size())));
    }
    return true;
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

void TTextFieldKeys::ctlOnKeyDown(QWidget* element, int& key, Qt::KeyboardModifiers shift)
{
    if (keyHandled && keepKeyHandled)
        keepKeyHandled = false;
    else
        keyHandled = false;

    const bool ctrl = shift & Qt::ControlModifier;
    const bool altAlone = shift == Qt::AltModifier;
    const bool withShift = shift & Qt::ShiftModifier;
    auto* field = qobject_cast<TTextFieldControl*>(element);
    auto* line = qobject_cast<QLineEdit*>(element);

    if (field) {
        const bool selected = field->selLength() > 0;
        if ((altAlone || ctrl) && key == Qt::Key_I) {
            key = 0;
            toggleStyle(field, platform::ATTR_ITALIC);
        }
        if (ctrl && key == KEY_NUMPAD_SUBTRACT) {
            key = 0;
            changeFontSize(field, -1);
        }
        if (ctrl && key == KEY_NUMPAD_ADD) {
            key = 0;
            changeFontSize(field, +1);
        }
        if (key == Qt::Key_Tab && withShift && (ctrl || selected)) {
            key = 0;
            changeIndent(field, true);
        }
        if (key == Qt::Key_Tab && (ctrl || selected)) {
            key = 0;
            changeIndent(field, false);
        }
    }
    if (key == Qt::Key_Space && (ctrl || altAlone)) {
        key = 0;
        keyHandled = true;
        if (state_.maximizeModeOn())
            host_.TurnMaximizeModeOff();
        else
            host_.MaximizeFieldToFullScreen(element);
    }
    if (ctrl && withShift && key == Qt::Key_R) {
        key = 0;
        backgroundShortcut(element, LIGHT_RED);
    }
    if (ctrl && withShift && key == Qt::Key_G) {
        key = 0;
        backgroundShortcut(element, LIGHT_GREY);
    }
    if ((ctrl || altAlone) && key == Qt::Key_R) {
        key = 0;
        fontColorShortcut(element, FONT_RED);
    }
    if ((ctrl || altAlone) && key == Qt::Key_G) {
        key = 0;
        fontColorShortcut(element, FONT_SILVER);
    }
    if (ctrl && key == Qt::Key_N) {
        key = 0;
        keyHandled = true;
        if (field) {
            const TElementModel& elements = store_.pages().elements();
            if (store_.lockActualCategory())
                NormalizeText(field, elements.settings.userFontMain, elements.layout().textFieldFontSize);
        } else if (line && store_.lockActualCategory()) {
            setElementFontValue(line, CATEGORY_COLOR_BLACK);
        }
    }
    if (altAlone && key == Qt::Key_A) {
        keyHandled = true;
        if (field)
            field->selectAll();
        else if (line)
            line->selectAll();
    }
    if (altAlone && key == Qt::Key_D) {
        key = 0;
        if (field)
            host_.InsertDateInRich(field);
        else if (line)
            host_.InsertDateInEdit(line);
    }
    if (!isEnter(key) && key != Qt::Key_F3 && key != Qt::Key_Left && key != Qt::Key_Up && key != Qt::Key_Right
        && key != Qt::Key_Down)
        state_.setSearchState(TSearchState::Idle);
    if (state_.freeformModeOn())
        return;
    moveBetweenElements(element, key, shift);
    if (isEnter(key) && state_.searchState() == TSearchState::Found) {
        key = 0;
        commands_.trigger(QStringLiteral("StartSearchClick"));
    } else {
        state_.setSearchState(TSearchState::Idle);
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
