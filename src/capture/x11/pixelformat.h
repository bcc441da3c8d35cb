#pragma once

#include "colour/colour.h"

#include <cstddef>
#include <cstdint>

namespace tinctor {

// How one pixel of a screen image is laid out in memory: taken from the display server's own
// description, never assumed.
struct PixelFormat {
    int bitsPerPixel = 0; // 8, 16, 24 or 32
    bool mostSignificantFirst = false;
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;

    // True for the layouts decodePixel understands: a true-colour visual in whole bytes.
    bool isSupported() const;
};

// The sampled colour of the first pixel in data, or FailedRead when the format is not supported
// or data is too short. Channels narrower than 8 bits are scaled to 0..255.
SampledColour decodePixel(const PixelFormat& format, const std::uint8_t* data, std::size_t size);

} // namespace tinctor
