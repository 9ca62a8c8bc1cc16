#include "Hourglass.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace platform {

void showHourglass()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void hideHourglass()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void waitWithHourglass(int ms)
{
    showHourglass();
    if (ms > 0)
        QThread::msleep(ulong(ms));
    hideHourglass();
}

}
