/*
 * Builds the main window with its title and starting size, and keeps the global Form1 pointing at
 * it while it lives.
 */
#include "CVMainSRC.h"

#include "shell/InstanceWindow.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(SINGLE_INSTANCE_TITLE);
    resize(800, 600);
    Form1 = this;
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}
