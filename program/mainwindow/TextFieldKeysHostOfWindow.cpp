#include "mainwindow/TextFieldKeysHostOfWindow.h"

#include "categories/TextTools.h"
#include "mainwindow/CVMainSRC.h"
#include "pages/FullPageView.h"
#include "pages/NeighbourNavigation.h"

TTextFieldKeysHostOfWindow::TTextFieldKeysHostOfWindow(TForm1& form)
    : form_(form)
{
}

void TTextFieldKeysHostOfWindow::MaximizeFieldToFullScreen(QWidget* element)
{
    form_.fullPageView()->TurnMaximizeModeOn(element);
}

void TTextFieldKeysHostOfWindow::TurnMaximizeModeOff()
{
    form_.fullPageView()->TurnMaximizeModeOff();
}

void TTextFieldKeysHostOfWindow::InsertDateInRich(TTextFieldControl* field)
{
    form_.textTools()->InsertDateInRich(field);
}

void TTextFieldKeysHostOfWindow::InsertDateInEdit(QLineEdit* line)
{
    form_.textTools()->InsertDateInEdit(line);
}

QWidget* TTextFieldKeysHostOfWindow::getUpperCorvellumElement(QWidget* element)
{
    return ::getUpperCorvellumElement(*form_.pages(), element);
}

QWidget* TTextFieldKeysHostOfWindow::getLowerCorvellumElement(QWidget* element)
{
    return ::getLowerCorvellumElement(*form_.pages(), element);
}

QWidget* TTextFieldKeysHostOfWindow::getLeftCorvellumElement(QWidget* element)
{
    return ::getLeftCorvellumElement(*form_.pages(), element);
}

QWidget* TTextFieldKeysHostOfWindow::getRightCorvellumElement(QWidget* element)
{
    return ::getRightCorvellumElement(*form_.pages(), element);
}
