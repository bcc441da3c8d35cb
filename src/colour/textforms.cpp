#include "textforms.h"

#include <charconv>

namespace tinctor {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

} // namespace

ShortText decimalText(std::int64_t value)
{
    char buffer[ShortText::Capacity];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ShortText(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

ShortText hexText(int value)
{
    ShortText text;
    if (value >= 16)
        text.push_back(HexDigits[(value >> 4) & 0xF]);
    text.push_back(HexDigits[value & 0xF]);
    return text;
}

ShortText hexPair(int value)
{
    ShortText text;
    text.push_back(HexDigits[(value >> 4) & 0xF]);
    text.push_back(HexDigits[value & 0xF]);
    return text;
}

} // namespace tinctor
