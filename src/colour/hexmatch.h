#pragma once

#include <optional>
#include <string_view>

namespace tinctor {

// Whether an answer typed into the find prompt names the channel value 0..255. Case does not
// matter; the answer must be the value's hexadecimal digits without leading zeros, or with one
// zero in front of a single digit: "0", "00", "A", "0a" and "ff" match 0, 0, 10, 10 and 255.
// Nothing is trimmed, so " FF", "0FF" and "" match nothing.
bool hexAnswerMatches(std::string_view answer, int value);

// The value an answer names, if any: the first v in 0..255 that it matches.
std::optional<int> valueNamedBy(std::string_view answer);

} // namespace tinctor
