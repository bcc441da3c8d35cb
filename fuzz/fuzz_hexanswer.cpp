// Any byte string as an answer typed into the find prompt.

#include "fuzzcheck.h"

#include "colour/hexmatch.h"
#include "colour/textforms.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using namespace tinctor;
using tinctor::fuzz::require;

namespace {

// Upper case in ASCII only: the prompt's rule ignores case for the letters a-f and nothing else.
std::string upperAscii(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// The spellings of v an answer may take once upper-cased: its digits, or a zero and one digit.
bool spells(const std::string& upper, int v)
{
    return upper == hexText(v).view() || (v < 16 && upper == hexPair(v).view());
}

void noValueOutsideTheChannel(std::string_view answer)
{
    for (int outside : {INT_MIN, -256, -16, -1, 256, 257, 4096, INT_MAX})
        require(!hexAnswerMatches(answer, outside), "an answer matched a value outside 0..255");
}

// The one value 0..255 the answer matches, checking that there is at most one and that a match
// is exactly one of the value's spellings, and every spelling a match.
std::optional<int> onlyMatch(std::string_view answer)
{
    const std::string upper = upperAscii(answer);
    std::optional<int> found;
    for (int v = 0; v <= 255; ++v) {
        const bool matches = hexAnswerMatches(answer, v);
        require(matches == spells(upper, v), "a match that is not the value's spelling, or back");
        if (!matches)
            continue;
        require(!found, "an answer matched two values");
        found = v;
    }
    return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view answer(reinterpret_cast<const char*>(data), size);
    noValueOutsideTheChannel(answer);
    const std::optional<int> match = onlyMatch(answer);
    require(valueNamedBy(answer) == match, "valueNamedBy disagrees with hexAnswerMatches");
    return 0;
}
