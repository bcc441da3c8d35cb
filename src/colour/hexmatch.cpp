/*
 * Checks a typed answer against a channel value by upper-casing the answer and comparing it with
 * the value's stored hex texts. valueNamedBy tries each value in turn.
 */
#include "hexmatch.h"

#include "textforms.h"

namespace tinctor {

namespace {

constexpr char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equalsUpper(std::string_view answer, std::string_view text)
{
    if (answer.size() != text.size())
        return false;
    for (std::size_t i = 0; i < answer.size(); ++i)
        if (upper(answer[i]) != text[i])
            return false;
    return true;
}

} // namespace

bool hexAnswerMatches(std::string_view answer, int value)
{
    if (value < 0 || value > 255)
        return false;
    const ShortText digits = hexText(value);
    if (equalsUpper(answer, digits.view()))
        return true;
    // A single-digit value also accepts its two-digit pair, so 10 matches "A" and "0A". Sixteen
    // and above match only their own two digits.
    return digits.size() == 1 && equalsUpper(answer, hexPair(value).view());
}

std::optional<int> valueNamedBy(std::string_view answer)
{
    for (int value = 0; value <= 255; ++value)
        if (hexAnswerMatches(answer, value))
            return value;
    return std::nullopt;
}

} // namespace tinctor
