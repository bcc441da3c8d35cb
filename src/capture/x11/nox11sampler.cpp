#include "capture/platformsamplers.h"

namespace tinctor {

// This build has no X11 back end.
std::unique_ptr<ScreenSampler> makeX11Sampler()
{
    return nullptr;
}

} // namespace tinctor
