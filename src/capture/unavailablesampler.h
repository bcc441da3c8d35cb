#pragma once

#include "screensampler.h"

namespace tinctor {

// The back end for a session where no pixel of another window can be read: every read fails, so
// the readouts show a failed read rather than a colour that is not on the screen.
class UnavailableSampler final : public ScreenSampler {
public:
    bool readPointer(ScreenPoint&) override { return false; }
    SampledColour readPixel(ScreenPoint) override { return FailedRead; }
};

} // namespace tinctor
