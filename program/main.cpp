#include "CVMainSRC.h"
#include "library/CvExports.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvellum"));
    TForm1 form;
    Form1 = &form;
    (void)TestCongruency(u"1.9.6 (64bit)", u"ENGLISCH");
    form.show();
    return app.exec();
}
