#pragma once

#include "capture/screensampler.h"

namespace tinctor {

// The back end for a platform without a native one: the toolkit's pointer position and screen
// grab, mapped from the toolkit's scaled coordinates to physical pixels through each screen's
// device-pixel ratio. Slower than a native back end (it grabs through the toolkit), but exact.
class QtScreenSampler final : public ScreenSampler {
public:
    QtScreenSampler() = default;

    bool readPointer(ScreenPoint& point) override;
    SampledColour readPixel(ScreenPoint point) override;
};

} // namespace tinctor
