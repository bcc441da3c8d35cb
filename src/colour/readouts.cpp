/*
 * Builds panel readouts by copying the precomputed texts of each channel and joining them. Only
 * the packed number is converted at run time.
 */
#include "readouts.h"

#include "textforms.h"

namespace tinctor {

namespace {

ShortText joined(const ShortText& a, const ShortText& b, const ShortText& c)
{
    ShortText text = a;
    text.append(b);
    text.append(c);
    return text;
}

} // namespace

CaptureTexts captureReadouts(SampledColour sample)
{
    const ChannelTexts& red = channelTexts(redOf(sample));
    const ChannelTexts& green = channelTexts(greenOf(sample));
    const ChannelTexts& blue = channelTexts(blueOf(sample));

    CaptureTexts texts;
    // Blue comes first here. The sample 0x123456 has red 56, green 34 and blue 12, so it gives
    // "123456" here and "563412" as html.
    texts.colourText = joined(blue.pair, green.pair, red.pair);
    texts.decimal = {red.decimal, green.decimal, blue.decimal};
    texts.hex = {red.pair, green.pair, blue.pair};
    texts.percent = {red.percent, green.percent, blue.percent};
    texts.html = joined(red.pair, green.pair, blue.pair);
    // The whole signed sample is printed, so a failed read shows -1 while every channel text reads
    // as 255.
    texts.packed = decimalText(sample);
    return texts;
}

CompositionTexts compositionReadouts(const Channels& bars, int changed)
{
    const ChannelTexts& value = channelTexts(bars[static_cast<std::size_t>(changed)]);
    const SampledColour packed = packColour(bars[0], bars[1], bars[2]);

    CompositionTexts texts;
    texts.decimal = value.decimal;
    texts.hex = value.hex;
    texts.percent = value.percent;
    texts.packed = decimalText(packed);
    texts.html = joined(hexPair(bars[0]), hexPair(bars[1]), hexPair(bars[2]));
    texts.swatch = packed;
    return texts;
}

} // namespace tinctor
