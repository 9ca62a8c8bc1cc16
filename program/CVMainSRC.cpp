#include "CVMainSRC.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Corvellum Organizer"));
    resize(800, 600);
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}
