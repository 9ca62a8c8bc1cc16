/*
 * Builds error-box text by rethrowing the stored exception inside a try block, which recovers its
 * message and its dynamic class name, demangled through the C++ ABI.
 */
#include "platform/ExceptionText.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace platform {

namespace {

    QString demangled(const char* name)
    {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
        // On a failed demangle (nonzero status or null buffer) the raw name is kept; the buffer is
        // released with free.
        return QString::fromUtf8(status == 0 && plain ? plain.get() : name);
    }

} // namespace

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
        // An exception not derived from std::exception has no message, so only its class name is
        // filled in.
        if (const std::type_info* type = abi::__cxa_current_exception_type())
            className = demangled(type->name());
    }
    return QStringLiteral("An unknown error occured:\r\n") + message + QStringLiteral(" (") + className
        + QStringLiteral(")");
}

} // namespace platform
