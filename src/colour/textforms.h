#pragma once

#include "shorttext.h"

#include <array>
#include <cstdint>

namespace tinctor {

// The number forms every readout shares: decimal with no leading zeros, spaces or separators and a
// minus sign only when negative; hexadecimal in upper case.

// The decimal text of a whole 32-bit number, sign included: every such text fits a ShortText.
ShortText decimalText(std::int32_t value);

// The whole part of value x 100 / 255, for a channel value 0..255: 127 gives 49, 51 gives 20.
constexpr int percentOf(int value)
{
    return value * 100 / 255;
}

// Every text form of one channel value, made once at compile time: a readout is a copy, not a
// conversion.
struct ChannelTexts {
    ShortText decimal; // 0..255
    ShortText hex;     // no leading zero: 0, A, FF
    ShortText pair;    // two digits: 00, 0A, FF
    ShortText percent; // 0..100
};

namespace detail {

inline constexpr char HexDigits[] = "0123456789ABCDEF";

constexpr ShortText smallDecimal(int value)
{
    ShortText text;
    if (value >= 100)
        text.push_back(static_cast<char>('0' + value / 100));
    if (value >= 10)
        text.push_back(static_cast<char>('0' + value / 10 % 10));
    text.push_back(static_cast<char>('0' + value % 10));
    return text;
}

constexpr std::array<ChannelTexts, 256> makeChannelTexts()
{
    std::array<ChannelTexts, 256> table{};
    for (int v = 0; v < 256; ++v) {
        ChannelTexts& t = table[static_cast<std::size_t>(v)];
        t.decimal = smallDecimal(v);
        if (v >= 16)
            t.hex.push_back(HexDigits[v >> 4]);
        t.hex.push_back(HexDigits[v & 0xF]);
        t.pair.push_back(HexDigits[v >> 4]);
        t.pair.push_back(HexDigits[v & 0xF]);
        t.percent = smallDecimal(percentOf(v));
    }
    return table;
}

inline constexpr std::array<ChannelTexts, 256> ChannelTable = makeChannelTexts();

} // namespace detail

// The texts of a channel value; only the low 8 bits of value are looked at.
constexpr const ChannelTexts& channelTexts(int value)
{
    return detail::ChannelTable[static_cast<std::size_t>(value & 0xFF)];
}

// Hexadecimal of a channel value 0..255 without leading zeros: 0, A, FF.
constexpr const ShortText& hexText(int value)
{
    return channelTexts(value).hex;
}

// Hexadecimal of a channel value 0..255 as exactly two digits: 00, 0A, FF.
constexpr const ShortText& hexPair(int value)
{
    return channelTexts(value).pair;
}

} // namespace tinctor
