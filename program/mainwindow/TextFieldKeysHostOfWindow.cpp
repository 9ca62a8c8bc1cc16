/*
 * Answers the four neighbour questions of TTextFieldKeysHost for the main window by handing the
 * form's pages and the given element to the free function of the same name.
 */
#include "mainwindow/TextFieldKeysHostOfWindow.h"

#include "mainwindow/CVMainSRC.h"
#include "pages/NeighbourNavigation.h"

TTextFieldKeysHostOfWindow::TTextFieldKeysHostOfWindow(TForm1& form)
    : form_(form)
{
}

QWidget* TTextFieldKeysHostOfWindow::getUpperCorvellumElement(QWidget* element)
{
    // The leading :: picks the free function, not this member of the same name, which would
    // otherwise call itself.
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
