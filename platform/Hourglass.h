#pragma once
#include <functional>

namespace platform {
// The busy cursor of the whole application. Not counted: one hide ends any number of shows.
void showHourglass();
void hideHourglass();
// Blocks the calling thread for ms milliseconds behind the busy cursor; no events are handled meanwhile.
void waitWithHourglass(int ms);
// Tests replace the blocking sleep (to record or shorten waits); an empty function restores it.
void setWaitHook(std::function<void(int ms)> hook);
} // namespace platform
