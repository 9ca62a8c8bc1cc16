#pragma once
// The system's font configuration, read on a thread of its own while the application object is built.
// The first text the window lays out needs it, and reading it (the configuration files and the font
// caches) takes a few milliseconds that would otherwise come before the window shows.
#include <thread>

namespace platform {

class FontConfigurationPreload {
public:
    FontConfigurationPreload();
    ~FontConfigurationPreload();
    FontConfigurationPreload(const FontConfigurationPreload&) = delete;
    FontConfigurationPreload& operator=(const FontConfigurationPreload&) = delete;

    // Waits until the configuration is read; call it before the first font is used, so the two threads
    // never read it twice. A second call returns at once.
    void wait();

private:
    std::thread thread_;
};

} // namespace platform
