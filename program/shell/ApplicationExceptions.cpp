/*
 * Routes any exception that escapes event delivery to an error box owned by boxOwner(), after
 * which the event loop carries on.
 */
#include "shell/ApplicationExceptions.h"

#include "shell/StayOnTop.h"
#include "platform/MessageBoxes.h"

void ApplicationEventsOnException(const std::exception_ptr& error)
{
    platform::showMessage(platform::MessageKind::ERROR, platform::MessageButtons::OK, unknownErrorText(error),
        boxOwner());
}

void reportUncaughtException(const std::exception_ptr& error) noexcept
{
    try {
        ApplicationEventsOnException(error);
    } catch (...) {
        // Nothing more can be reported; the event loop must go on.
    }
}

TCorvellumApplication::TCorvellumApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool TCorvellumApplication::notify(QObject* receiver, QEvent* event)
{
    // A thrown exception makes notify return false for that event, and later events are delivered
    // as usual.
    return deliverGuarded([&] { return QApplication::notify(receiver, event); });
}
