#include "capture/platformsamplers.h"

namespace tinctor {

// This build is not for Windows.
std::unique_ptr<ScreenSampler> makeWindowsSampler()
{
    return nullptr;
}

} // namespace tinctor
