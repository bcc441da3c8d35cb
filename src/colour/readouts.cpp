#include "readouts.h"

#include "textforms.h"

namespace tinctor {

namespace {

ShortText joined(const std::array<ShortText, 3>& parts)
{
    ShortText text;
    for (const auto& part : parts)
        for (char c : part.view())
            text.push_back(c);
    return text;
}

} // namespace

CaptureTexts CaptureReadouts(SampledColour sample)
{
    const Channels channels{redOf(sample), greenOf(sample), blueOf(sample)};

    CaptureTexts texts;
    texts.colourText = joined({hexPair(channels[2]), hexPair(channels[1]), hexPair(channels[0])});
    for (std::size_t i = 0; i < channels.size(); ++i) {
        texts.decimal[i] = decimalText(channels[i]);
        texts.hex[i] = hexPair(channels[i]);
        texts.percent[i] = decimalText(percentOf(channels[i]));
    }
    texts.html = joined(texts.hex);
    texts.packed = decimalText(sample);
    return texts;
}

CompositionTexts CompositionReadouts(const Channels& bars, int changed)
{
    const int value = bars[static_cast<std::size_t>(changed)];
    const SampledColour packed = packColour(bars[0], bars[1], bars[2]);

    CompositionTexts texts;
    texts.decimal = decimalText(value);
    texts.hex = hexText(value);
    texts.percent = decimalText(percentOf(value));
    texts.packed = decimalText(packed);
    texts.html = joined({hexPair(bars[0]), hexPair(bars[1]), hexPair(bars[2])});
    texts.swatch = packed;
    return texts;
}

} // namespace tinctor
