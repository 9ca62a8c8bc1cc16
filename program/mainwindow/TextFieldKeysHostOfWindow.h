#pragma once
// What the keys of the page elements need of the main window: the neighbours on the shown page.
#include "categories/TextFieldKeys.h"

#include <QObject>

class TForm1;

class TTextFieldKeysHostOfWindow : public QObject, public TTextFieldKeysHost {
    Q_OBJECT
public:
    explicit TTextFieldKeysHostOfWindow(TForm1& form);

    QWidget* getUpperCorvellumElement(QWidget* element) override;
    QWidget* getLowerCorvellumElement(QWidget* element) override;
    QWidget* getLeftCorvellumElement(QWidget* element) override;
    QWidget* getRightCorvellumElement(QWidget* element) override;

private:
    TForm1& form_;
};
