/*
 * Application-wide busy cursor on Qt's override-cursor stack, and a blocking wait behind it whose
 * sleep tests can replace.
 */
#include "platform/Hourglass.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace platform {
namespace {
    std::function<void(int)>& waitHook()
    {
        static std::function<void(int)> hook;
        return hook;
    }
} // namespace

void showHourglass()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void hideHourglass()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // Pops every override cursor, ones pushed elsewhere included, so one hide ends any number of
    // shows.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void waitWithHourglass(int ms)
{
    showHourglass();
    // The hook gets ms unchanged, even zero or negative; the sleep runs only for positive values.
    if (const auto& hook = waitHook())
        hook(ms);
    else if (ms > 0)
        QThread::msleep(ulong(ms));
    hideHourglass();
}

void setWaitHook(std::function<void(int)> hook)
{
    waitHook() = std::move(hook);
}
} // namespace platform
