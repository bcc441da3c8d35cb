#pragma once

#include "colour/colour.h"

#include <array>

namespace tinctor::test {

// The monitors of the end-to-end session, as session.sh asks mutter for them and mutter lays
// them out: side by side, the larger one first.
struct BoardMonitor {
    const char* connector;
    int x;
    int y;
    int width;
    int height;
};
inline constexpr std::array<BoardMonitor, 2> BoardMonitors{{
    {"Meta-0", 0, 0, 640, 480},
    {"Meta-1", 640, 0, 320, 240},
}};

// The picture the end-to-end test paints over every monitor: a grid of cells in screen
// coordinates, each of its own colour, so that a readout tells which cell the pointer is over.
inline constexpr int BoardCell = 80;

constexpr SampledColour boardColourAt(int x, int y)
{
    const int column = x / BoardCell;
    const int row = y / BoardCell;
    return packColour((10 + column * 30) % 256, 250 - row * 35, (column * 7 + row * 40) % 256);
}

} // namespace tinctor::test
