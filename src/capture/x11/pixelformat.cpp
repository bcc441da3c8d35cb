/*
 * Turns the first pixel of a screen image into a sampled colour: decodePixel joins its bytes in
 * the format's byte order, then channelFrom cuts each channel out by its mask and brings it to
 * 0..255.
 */
#include "pixelformat.h"

#include <bit>

namespace tinctor {

namespace {

int channelFrom(std::uint32_t pixel, std::uint32_t mask)
{
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const std::uint32_t value = (pixel & mask) >> shift;
    if (bits == 8)
        return static_cast<int>(value);
    if (bits > 8)
        return static_cast<int>(value >> (bits - 8));
    // A narrower channel is scaled with rounding: a 5-bit value of 16 gives (16*255+15)/31 = 132.
    const std::uint32_t maximum = (1u << bits) - 1;
    return static_cast<int>((value * 255 + maximum / 2) / maximum);
}

bool isContiguous(std::uint32_t mask)
{
    // A contiguous mask shifted down is a run of ones, so adding one gives a power of two: 0xF800
    // becomes 0x1F, then 0x20.
    return mask != 0 && std::has_single_bit((mask >> std::countr_zero(mask)) + 1);
}

} // namespace

bool PixelFormat::isSupported() const
{
    const bool wholeBytes =
        bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
    return wholeBytes && isContiguous(redMask) && isContiguous(greenMask) && isContiguous(blueMask);
}

SampledColour decodePixel(const PixelFormat& format, const std::uint8_t* data, std::size_t size)
{
    const auto bytes = static_cast<std::size_t>(format.bitsPerPixel / 8);
    if (!format.isSupported() || data == nullptr || size < bytes)
        return FailedRead;

    std::uint32_t pixel = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
        // Without most significant first, the last byte is read first and so ends in the pixel's
        // top bits.
        const std::size_t at = format.mostSignificantFirst ? i : bytes - 1 - i;
        pixel = (pixel << 8) | data[at];
    }
    return packColour(channelFrom(pixel, format.redMask), channelFrom(pixel, format.greenMask),
                      channelFrom(pixel, format.blueMask));
}

} // namespace tinctor
