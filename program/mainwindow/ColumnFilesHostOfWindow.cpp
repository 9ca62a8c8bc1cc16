/*
 * Passes the column files' calls on: the category lock to the store, exit without saving to the
 * command registry, and the beep to QApplication.
 */
#include "mainwindow/ColumnFilesHostOfWindow.h"

#include "categories/CategoryStore.h"
#include "mainwindow/CVMainSRC.h"
#include "mainwindow/CommandRegistry.h"

#include <QApplication>

bool TColumnFilesHostOfWindow::lockActualCategory()
{
    return form_.store()->lockActualCategory();
}

void TColumnFilesHostOfWindow::enableExitNoSave()
{
    form_.commands()->setEnabled(QStringLiteral("ExitNoSaveClick"), true);
}

void TColumnFilesHostOfWindow::beep()
{
    QApplication::beep();
}
