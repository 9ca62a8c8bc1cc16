#include "shell/ApplicationExceptions.h"

#include "mainwindow/CVMainSRC.h"
#include "platform/MessageBoxes.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

QString demangled(const char* name)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && plain ? plain.get() : name);
}

}

QString unknownErrorText(const std::exception_ptr& error)
{
    QString message;
    QString className = QStringLiteral("unknown");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
        className = demangled(typeid(e).name());
    } catch (...) {
        if (const std::type_info* type = abi::__cxa_current_exception_type())
            className = demangled(type->name());
    }
    return QStringLiteral("An unknown error occured:\r\n") + message + QStringLiteral(" (") + className
        + QStringLiteral(")");
}

void ApplicationEventsOnException(const std::exception_ptr& error)
{
    QWidget* owner = Form1 && Form1->isVisible() ? Form1 : nullptr;
    platform::showMessage(platform::MessageKind::ERROR, platform::MessageButtons::OK, unknownErrorText(error), owner);
}

void reportUncaughtException(const std::exception_ptr& error) noexcept
{
    try {
        ApplicationEventsOnException(error);
    } catch (...) {
        // Nothing more can be reported; the event loop must go on.
    }
}

TCorvellumApplication::TCorvellumApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TCorvellumApplication::notify(QObject* receiver, QEvent* event)
{
    return deliverGuarded([&] { return QApplication::notify(receiver, event); });
}
