#pragma once

#include <cstdint>

namespace tinctor {

// A colour as the screen's pixel read gives it: red in bits 0-7, green in bits 8-15 and blue in
// bits 16-23. A successful read gives 0..0xFFFFFF; a failed read gives all bits set.
using SampledColour = std::int32_t;

inline constexpr SampledColour FailedRead = -1;
inline constexpr int ChannelMax = 255;

constexpr int redOf(SampledColour c)
{
    return c & 0xFF;
}
constexpr int greenOf(SampledColour c)
{
    return (c >> 8) & 0xFF;
}
constexpr int blueOf(SampledColour c)
{
    return (c >> 16) & 0xFF;
}

constexpr SampledColour packColour(int red, int green, int blue)
{
    return red | (green << 8) | (blue << 16);
}

} // namespace tinctor
