/*
 * Answers the pages' questions by passing each one to a part of the main window: the category
 * store, the page elements, the category bar, the text-field key handler, the clipboard and the
 * text tools. It holds only a reference to the form, so the form must outlive it.
 */
#include "mainwindow/PagesHostOfWindow.h"

#include "categories/CategoryClipboard.h"
#include "categories/CategoryStore.h"
#include "categories/TextFieldKeys.h"
#include "categories/TextTools.h"
#include "mainwindow/CVMainSRC.h"
#include "shell/CategoryBar.h"

bool TPagesHostOfWindow::lockActualCategory()
{
    return form_.store()->lockActualCategory();
}

void TPagesHostOfWindow::makePageDesign(int page, uint8_t designCode)
{
    form_.pages()->elements().makePageDesign(page, designCode);
}

bool TPagesHostOfWindow::isPageInClipboard()
{
    return TCategoryClipboard::isCorvellumPageInClipboard();
}

QString TPagesHostOfWindow::renamedCategoryCaption()
{
    const TCategoryBar& bar = *form_.categoryBar();
    // An empty caption when no category button is being renamed.
    return bar.renamedButton ? bar.renamedButton->caption() : QString();
}

bool TPagesHostOfWindow::elementKeyDown(QWidget* element, QKeyEvent* event)
{
    // Without a key handler, the key is reported as unhandled.
    return form_.textFieldKeys() && form_.textFieldKeys()->handleKey(element, event);
}

bool TPagesHostOfWindow::elementKeyPress(QWidget*, QKeyEvent*)
{
    return false; // the key-down types the character's part itself
}

bool TPagesHostOfWindow::protectChange(QWidget* field)
{
    return TTextTools::protectChange(field);
}
