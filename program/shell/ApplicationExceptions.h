#pragma once
// The last line of defence: no C++ exception may cross Qt's event loop. One that no operation caught is
// shown in an error box and the program goes on.
#include "platform/ExceptionText.h"

#include <QApplication>
#include <exception>

using platform::unknownErrorText;
// Shows that text in an error box (directly, so the main window stays topmost).
void ApplicationEventsOnException(const std::exception_ptr& error);

// ApplicationEventsOnException that never throws itself.
void reportUncaughtException(const std::exception_ptr& error) noexcept;

// Runs deliver and reports any exception it throws; returns false then.
template <class F> bool deliverGuarded(F&& deliver)
{
    try {
        return deliver();
    } catch (...) {
        reportUncaughtException(std::current_exception());
        return false;
    }
}

class TCorvellumApplication : public QApplication {
    Q_OBJECT
public:
    TCorvellumApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
