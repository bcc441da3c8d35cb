#include "capture/platformsamplers.h"

namespace tinctor {

// This build has no screen-cast portal back end.
std::unique_ptr<ScreenSampler> makePortalSampler()
{
    return nullptr;
}

} // namespace tinctor
