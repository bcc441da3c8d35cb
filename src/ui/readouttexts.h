#pragma once

#include "colour/readouts.h"
#include "colour/shorttext.h"

#include <array>

namespace tinctor::ui {

// What a panel's readouts show: the panel keeps it, its labels show it, and a copy takes its
// texts from here, never from a label.
struct ReadoutTexts {
    std::array<ShortText, 3> decimal; // red, green, blue
    std::array<ShortText, 3> hex;
    std::array<ShortText, 3> percent;
    ShortText packed;
    ShortText html;
};

// One readout of a panel: a kind, and for the three-channel kinds the channel (0 red, 1 green,
// 2 blue).
enum class ReadoutKind { Decimal, Hex, Percent, Packed, Html };
struct ReadoutField {
    ReadoutKind kind;
    int channel = 0;
};

constexpr const ShortText& textOf(const ReadoutTexts& texts, ReadoutField field)
{
    const auto channel = static_cast<std::size_t>(field.channel);
    switch (field.kind) {
    case ReadoutKind::Decimal:
        return texts.decimal[channel];
    case ReadoutKind::Hex:
        return texts.hex[channel];
    case ReadoutKind::Percent:
        return texts.percent[channel];
    case ReadoutKind::Packed:
        return texts.packed;
    case ReadoutKind::Html:
        break;
    }
    return texts.html;
}

} // namespace tinctor::ui
