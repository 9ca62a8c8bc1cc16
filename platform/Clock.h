#pragma once
// The wall clock, replaceable by tests.
#include <QDateTime>
#include <functional>

namespace platform {
QDateTime now(); // local time
// Tests install a clock; an empty function restores the real one.
void setClock(std::function<QDateTime()> clock);
} // namespace platform
