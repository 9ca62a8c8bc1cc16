#pragma once
// The keys of the page elements (title line, description lines, text fields): their own editing keys
// (formatting and colour shortcuts, select all), moving between elements with the arrows and Enter, the
// end of a shown search hit, and the change handler that turns the first change into an edit.
//
// One key event stands for the key going down and the character it types. The main window's key
// table has seen the key before and runs the keys that are commands (the full-page view, the date, the
// next hit of a search); a key consumed here never reaches the control, and a consumed key or a
// handled shortcut (keyHandled) swallows its character.
#include "pages/TextFieldControl.h"

#include <QObject>
#include <cstdint>

class QKeyEvent;
class QLineEdit;
class TCategoryStore;
class TMainWindowState;

// What the keys of the elements need of the program.
class TTextFieldKeysHost {
public:
    // The element's neighbours on the page (Corvellum element: a page element); nullptr where there is none.
    virtual QWidget* getUpperCorvellumElement(QWidget* element) = 0;
    virtual QWidget* getLowerCorvellumElement(QWidget* element) = 0;
    virtual QWidget* getLeftCorvellumElement(QWidget* element) = 0;
    virtual QWidget* getRightCorvellumElement(QWidget* element) = 0;

protected:
    ~TTextFieldKeysHost() = default;
};

class TTextFieldKeys : public QObject {
    Q_OBJECT
public:
    // Colours of the shortcuts (00BBGGRR).
    static constexpr uint32_t LIGHT_RED = 0xE0E0FF;
    static constexpr uint32_t LIGHT_GREY = 0xE8E8E8;
    static constexpr uint32_t FONT_RED = 0x0000FF;
    static constexpr uint32_t FONT_SILVER = 0xC0C0C0;

    // The numeric pad's minus and plus keys, apart from the main keyboard's.
    static constexpr int KEY_NUMPAD_SUBTRACT = 0x0200006D;
    static constexpr int KEY_NUMPAD_ADD = 0x0200006B;

    // state: the window's modes and the search state, which most keys reset.
    TTextFieldKeys(TCategoryStore& store, TMainWindowState& state, TTextFieldKeysHost& host, QObject* parent = nullptr);

    bool keyHandled = false;     // a key-down consumed the key: its character is swallowed
    bool keepKeyHandled = false; // protects keyHandled from the next key-down once
    bool textLimitReported = false;

    // Follows the changes of every element of the store's pages (their keys come through the pages' host).
    void attach();

    // The whole key event: true when the control must not see it.
    bool handleKey(QWidget* element, QKeyEvent* event);
    // Key-down of an element; key becomes 0 when consumed.
    void ctlOnKeyDown(QWidget* element, int& key, Qt::KeyboardModifiers shift);
    // Character of a text field; becomes 0 when swallowed.
    void ctlOnKeyPress(QWidget* element, char16_t& character);
    void ctlOnChangeSaveTest(QWidget* element);

private:
    // Takes the category's lock for a key that types into the element; false refuses the key.
    bool lockBeforeTyping(QWidget* element, const QKeyEvent* event);
    void backgroundShortcut(QWidget* element, uint32_t color);
    void fontColorShortcut(QWidget* element, uint32_t color);
    void normalizeShortcut(QWidget* element);
    bool moveBetweenElements(QWidget* element, int& key, Qt::KeyboardModifiers shift);
    void moveTo(QWidget* target, int& key);

    TCategoryStore& store_;
    TMainWindowState& state_;
    TTextFieldKeysHost& host_;
};

// The title and description lines keep at most the characters the file's value window reads back.
void limitLineLength(QLineEdit* line);
