/*
 * Answers the category store's calls from the main window. The current address comes from the
 * selected column and the bar's actual category, names come from the column table, and the actual
 * page is the form's own field. Whole-category, design, file, font and full-page calls go on to
 * the form, its columns or its full-page view.
 */
#include "mainwindow/CategoryStoreHostOfWindow.h"

#include "mainwindow/CVMainSRC.h"
#include "pages/FullPageView.h"
#include "pages/TextFieldControl.h"
#include "shell/CategoryBar.h"

#include <QApplication>

TCategoryAddress TCategoryStoreHostOfWindow::currentCategory() const
{
    // This is the same column and category pair that the bar host records before a switch.
    return TCategoryAddress{form_.userData.userSelectedColumn, form_.categoryBar()->actualCategory};
}

QString TCategoryStoreHostOfWindow::categoryName(int column, int button) const
{
    return form_.columns()->category(column, button).categoryName;
}

int TCategoryStoreHostOfWindow::actualPage() const
{
    return form_.actualPage;
}

void TCategoryStoreHostOfWindow::setActualPage(int page)
{
    form_.actualPage = page;
}

void TCategoryStoreHostOfWindow::ClearWholeCategory(bool clearName, const TCategoryRefill* refill)
{
    form_.ClearWholeCategory(clearName, refill);
}

void TCategoryStoreHostOfWindow::makeCategoryDesign(int categoryDesign)
{
    form_.makeCategoryDesign(categoryDesign);
}

void TCategoryStoreHostOfWindow::completeAllMissingFiles()
{
    form_.completeAllMissingFiles();
}

void TCategoryStoreHostOfWindow::testColumnsTimestampAndReloadIfChanged()
{
    form_.columns()->testColumnsTimestampAndReloadIfChanged();
}

void TCategoryStoreHostOfWindow::beep()
{
    QApplication::beep();
}

void TCategoryStoreHostOfWindow::FormResizeOnlyFonts()
{
    form_.FormResizeOnlyFonts();
}

void TCategoryStoreHostOfWindow::TurnMaximizeModeOff()
{
    form_.fullPageView()->TurnMaximizeModeOff();
}

QWidget* TCategoryStoreHostOfWindow::maximizedField() const
{
    return form_.fullPageView()->maximizedField();
}

void TCategoryStoreHostOfWindow::MaximizeFieldToFullScreen(QWidget* field)
{
    // qobject_cast gives null for any widget that is not a text field control, or for null. That
    // null is what the full-page view then receives.
    form_.fullPageView()->MaximizeFieldToFullScreen(qobject_cast<TTextFieldControl*>(field));
}
