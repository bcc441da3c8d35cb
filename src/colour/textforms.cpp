#include "textforms.h"

namespace tinctor {

ShortText decimalText(std::int32_t value)
{
    char buffer[ShortText::Capacity];
    char* const end = buffer + sizeof buffer;
    char* digit = end;
    // Through the unsigned magnitude, so that the most negative value has one too.
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        *--digit = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--digit = '-';
    return ShortText(std::string_view(digit, static_cast<std::size_t>(end - digit)));
}

} // namespace tinctor
