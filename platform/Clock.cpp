/*
 * Returns the time from a clock a test has installed, or the system's local time while none is
 * installed.
 */
#include "platform/Clock.h"

namespace platform {
namespace {
    std::function<QDateTime()>& installedClock()
    {
        static std::function<QDateTime()> clock;
        return clock;
    }
} // namespace

QDateTime now()
{
    const auto& clock = installedClock();
    return clock ? clock() : QDateTime::currentDateTime();
}

void setClock(std::function<QDateTime()> clock)
{
    installedClock() = std::move(clock);
}
} // namespace platform
