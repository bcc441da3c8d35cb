#pragma once

// This header and the back ends that implement it include no toolkit header, so that every back
// end builds on its own platform's headers alone.

#include "colour/colour.h"

#include <cstdint>

namespace tinctor {

// A position on the screen in physical pixels, whatever scaling the user interface uses.
struct ScreenPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// The two screen services capture needs. A back end acquires the context they read through when
// it is made, and keeps it until it is destroyed: no read acquires anything.
class ScreenSampler {
public:
    virtual ~ScreenSampler() = default;
    ScreenSampler(const ScreenSampler&) = delete;
    ScreenSampler& operator=(const ScreenSampler&) = delete;

    // Writes the pointer position into point. When the pointer cannot be read, point keeps what
    // it held and the result is false.
    virtual bool readPointer(ScreenPoint& point) = 0;

    // The colour of the screen pixel at point, or FailedRead when it cannot be read (off the
    // screen, no screen, a lost connection). Never throws and never ends the process.
    virtual SampledColour readPixel(ScreenPoint point) = 0;

protected:
    ScreenSampler() = default;
};

} // namespace tinctor
