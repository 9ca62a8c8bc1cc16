#pragma once
// Keys sent straight to a widget, press and release, as the window system would deliver them.
#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

inline void sendKey(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
    const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}

// A key with its modifiers (Qt::ALT | Qt::Key_2); mods may add further ones.
inline void sendKey(QWidget* target, QKeyCombination key, Qt::KeyboardModifiers mods = Qt::NoModifier,
    const QString& text = QString())
{
    sendKey(target, key.key(), key.keyboardModifiers() | mods, text);
}

// Types text as single key presses (letters, digits and blanks).
inline void typeText(QWidget* target, const QString& text)
{
    for (QChar c : text)
        sendKey(target, c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - u'A') : int(c.unicode()), Qt::NoModifier,
            QString(c));
}
