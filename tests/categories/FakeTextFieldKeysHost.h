#pragma once
// The main window's side of the element keys, scripted by each test: an unset answer finds no
// neighbour.
#include "categories/TextFieldKeys.h"

#include <functional>

struct TFakeTextFieldKeysHost : TTextFieldKeysHost {
    std::function<QWidget*(QWidget*)> upper, lower, left, right;

    QWidget* getUpperCorvellumElement(QWidget* element) override { return ask(upper, element); }
    QWidget* getLowerCorvellumElement(QWidget* element) override { return ask(lower, element); }
    QWidget* getLeftCorvellumElement(QWidget* element) override { return ask(left, element); }
    QWidget* getRightCorvellumElement(QWidget* element) override { return ask(right, element); }

private:
    static QWidget* ask(const std::function<QWidget*(QWidget*)>& find, QWidget* element)
    {
        return find ? find(element) : nullptr;
    }
};
