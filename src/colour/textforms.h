#pragma once

#include "shorttext.h"

#include <cstdint>

namespace tinctor {

// The number forms every readout shares: decimal with no leading zeros, spaces or separators and a
// minus sign only when negative; hexadecimal in upper case.

ShortText decimalText(std::int64_t value);

// Hexadecimal of a channel value 0..255 without leading zeros: 0, A, FF.
ShortText hexText(int value);

// Hexadecimal of a channel value 0..255 as exactly two digits: 00, 0A, FF.
ShortText hexPair(int value);

// The whole part of value x 100 / 255, for a channel value 0..255: 127 gives 49, 51 gives 20.
constexpr int percentOf(int value) { return value * 100 / 255; }

} // namespace tinctor
