#pragma once

#include "colour.h"
#include "shorttext.h"

#include <array>

namespace tinctor {

// Index of a channel in every readout array and in the scroll bars: 0 red, 1 green, 2 blue.
using Channels = std::array<int, 3>;

// Every text the capture panel shows for one sampled colour.
struct CaptureTexts {
    ShortText colourText;             // six hex digits of the low 24 bits, BBGGRR
    std::array<ShortText, 3> decimal; // 0..255
    std::array<ShortText, 3> hex;     // always two digits: 0C
    std::array<ShortText, 3> percent; // whole part of v x 100 / 255
    ShortText html;                   // RRGGBB
    ShortText packed;                 // the whole sample, signed decimal
};

// Pure: the same sample always gives the same texts. A failed read (-1) reads as white with the
// packed number -1; only the packed number and the swatch see bits 24-31.
CaptureTexts captureReadouts(SampledColour sample);

// What the composition panel writes when one bar changes: the changed bar's own readouts and the
// readouts made from all three bars.
struct CompositionTexts {
    ShortText decimal; // of the changed bar: 0..255
    ShortText hex;     // of the changed bar, no leading zero: A, FF
    ShortText percent; // of the changed bar
    ShortText packed;  // red + 256 x green + 65536 x blue
    ShortText html;    // RRGGBB
    SampledColour swatch = 0;
};

// bars holds the three values 0..255 (as scroll bars give them: nothing else is checked);
// changed is the index 0..2 of the bar that moved.
CompositionTexts compositionReadouts(const Channels& bars, int changed);

} // namespace tinctor
