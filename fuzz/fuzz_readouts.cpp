// Any 32-bit sample through the capture readouts, any three bar values through the composition
// readouts, and the copy texts made of what they show.
//
// Input layout, missing bytes read as 0: bytes 0-3 the sample (little-endian), bytes 4-6 the
// red, green and blue bars. Each bar in turn is the one that moved.

#include "fuzzcheck.h"

#include "colour/copytext.h"
#include "colour/readouts.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using namespace tinctor;
using tinctor::fuzz::require;

namespace {

// One fuzz case: a 32-bit sample for the capture readouts and three bar values for the composition
// readouts.
struct Input {
    SampledColour sample = 0;
    Channels bars{};
};

Input readInput(const std::uint8_t* data, std::size_t size)
{
    std::array<std::uint8_t, 7> bytes{};
    // Short inputs leave the remaining bytes at zero; bytes past the seventh are ignored.
    std::copy_n(data, std::min(size, bytes.size()), bytes.begin());
    // The cast keeps byte 3 from being shifted as an int into its sign bit.
    const std::uint32_t sample =
        bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    Input input;
    input.sample = static_cast<SampledColour>(sample);
    input.bars = {bytes[4], bytes[5], bytes[6]};
    return input;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
// Only upper-case A-F count, so a lower-case letter in a readout breaks the rule.
bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'A' && c <= 'F');
}

// A readout shows digits and A-F; only the packed number may carry a minus sign, in front.
void readoutCharacters(std::string_view text, bool signedNumber = false)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A minus sign is accepted only as the first character, and only when the caller allows
        // it.
        const bool sign = signedNumber && i == 0 && text[i] == '-';
        require(sign || isHexDigit(text[i]), "a readout character outside 0-9, A-F and a sign");
    }
}

// A decimal text read back strictly: a sign only in front, no leading zeros, no "-0".
std::optional<std::int64_t> decimalValue(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    // At most 11 digits, so the value always fits in 64 bits; "007" is rejected as a leading zero.
    if (digits.empty() || digits.size() > 11 || (digits.size() > 1 && digits.front() == '0'))
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : digits) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // Rejects "-0", so each value has only one accepted spelling.
    if (negative && value == 0)
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<std::int64_t> hexValue(std::string_view text)
{
    // Eight hex digits at most, the width of a 32-bit value.
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (!isHexDigit(c))
            return std::nullopt;
        value = value * 16 + (isDigit(c) ? c - '0' : c - 'A' + 10);
    }
    return value;
}

void decimalReadsBack(const ShortText& text, std::int64_t value)
{
    readoutCharacters(text.view(), true);
    require(decimalValue(text.view()) == value, "a decimal text does not read back to its value");
}

void channelTexts(const ShortText& decimal, const ShortText& percent, int value)
{
    readoutCharacters(decimal.view());
    require(decimalValue(decimal.view()) == value, "a channel's decimal does not read back");
    readoutCharacters(percent.view());
    // Integer division rounds down: 128 gives 12800 / 255 = 50.
    require(decimalValue(percent.view()) == value * 100 / 255, "a percentage is not v x 100 / 255");
}

void hexReadsBack(const ShortText& text, std::size_t length, std::int64_t value)
{
    readoutCharacters(text.view());
    require(text.size() == length, "a hexadecimal text of the wrong length");
    require(hexValue(text.view()) == value, "a hexadecimal text does not read back");
}

// What a copy of three captions puts on the clipboard splits back into those captions.
void copyOfThree(const std::array<ShortText, 3>& parts)
{
    const std::string text = copyText({parts[0].view(), parts[1].view(), parts[2].view()});
    // The second search starts just past the first separator; a third separator is then looked for
    // past the second.
    const std::size_t first = text.find('-');
    const std::size_t second = text.find('-', first + 1);
    require(first != std::string::npos && second != std::string::npos &&
                text.find('-', second + 1) == std::string::npos,
            "a copy of three captions without exactly two separators");
    const std::string_view all(text);
    require(all.substr(0, first) == parts[0].view() &&
                all.substr(first + 1, second - first - 1) == parts[1].view() &&
                all.substr(second + 1) == parts[2].view(),
            "a copy of three captions does not split back into them");
}

void copyOfOne(const ShortText& caption)
{
    require(copyText({caption.view()}) == caption.view(), "a copy of one caption changed it");
}

int channelOf(SampledColour sample, int channel)
{
    // Channel 0 is the lowest byte, which the sample holds as red: for 0x12ABF0, channel 0 is 0xF0
    // (240) and channel 2 is 0x12.
    return static_cast<int>((static_cast<std::uint32_t>(sample) >> (8 * channel)) & 0xFF);
}

void captureReadouts(SampledColour sample)
{
    const CaptureTexts texts = captureReadouts(sample);
    std::int64_t rgb = 0;
    for (int i = 0; i < 3; ++i) {
        const auto c = static_cast<std::size_t>(i);
        const int value = channelOf(sample, i);
        channelTexts(texts.decimal[c], texts.percent[c], value);
        hexReadsBack(texts.hex[c], 2, value);
        // Builds the value red first: for 0x12ABF0 it ends as 0xF0AB12.
        rgb = rgb << 8 | value;
    }
    // BBGGRR read as one number is the sample's low 24 bits; RRGGBB puts red first.
    hexReadsBack(texts.colourText, 6, static_cast<std::uint32_t>(sample) & 0xFFFFFF);
    hexReadsBack(texts.html, 6, rgb);
    // The packed text is the sample read as a signed number, so a set top byte gives a negative
    // decimal.
    decimalReadsBack(texts.packed, sample);

    copyOfThree(texts.decimal);
    copyOfThree(texts.hex);
    copyOfThree(texts.percent);
    copyOfOne(texts.packed);
    copyOfOne(texts.html);
}

void changedBarTexts(const CompositionTexts& texts, int value)
{
    channelTexts(texts.decimal, texts.percent, value);
    // For example, 10 must read "A", not "0A".
    hexReadsBack(texts.hex, value < 16 ? 1 : 2, value); // no leading zero
}

void compositionReadouts(const Channels& bars)
{
    // Red is the low byte here, as in the capture readouts: bars {1, 2, 3} pack to 1 + 512 +
    // 196608 = 197121.
    const std::int64_t packed = bars[0] + 256 * bars[1] + 65536 * bars[2];
    std::array<ShortText, 3> decimal, hex, percent;
    for (int i = 0; i < 3; ++i) {
        const auto c = static_cast<std::size_t>(i);
        // Each bar in turn is the one that moved; only its own decimal, hex and percentage come
        // back, so the three are gathered into arrays for the copy checks.
        const CompositionTexts texts = compositionReadouts(bars, i);
        changedBarTexts(texts, bars[c]);
        decimalReadsBack(texts.packed, packed);
        hexReadsBack(texts.html, 6, bars[0] << 16 | bars[1] << 8 | bars[2]);
        require(texts.swatch == packed, "the swatch is not the packed colour");
        decimal[c] = texts.decimal;
        hex[c] = texts.hex;
        percent[c] = texts.percent;
    }
    copyOfThree(decimal);
    copyOfThree(hex);
    copyOfThree(percent);
    // The packed and HTML texts for the copy checks are taken from the call in which the blue bar
    // moved.
    const CompositionTexts last = compositionReadouts(bars, 2);
    copyOfOne(last.packed);
    copyOfOne(last.html);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Input input = readInput(data, size);
    captureReadouts(input.sample);
    compositionReadouts(input.bars);
    return 0;
}
