#include "capture/platformsamplers.h"

namespace tinctor {

// This build has no X11 back end.
std::unique_ptr<ScreenSampler> makeX11Sampler(OpenX11Display)
{
    return nullptr;
}

} // namespace tinctor
