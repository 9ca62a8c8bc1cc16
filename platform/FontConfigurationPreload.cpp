#include "platform/FontConfigurationPreload.h"

#include <fontconfig/fontconfig.h>

namespace platform {

FontConfigurationPreload::FontConfigurationPreload()
    : thread_([] { FcInit(); }) // the process-wide configuration that Qt's font database asks for later
{
}

FontConfigurationPreload::~FontConfigurationPreload()
{
    wait();
}

void FontConfigurationPreload::wait()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace platform
