#pragma once
// The text of an exception that no operation caught, for the program's and the dialogs' error boxes.
#include <QString>
#include <exception>

namespace platform {
// "An unknown error occured:" with the exception's message and its class name on the next line.
QString unknownErrorText(const std::exception_ptr& error);
} // namespace platform
