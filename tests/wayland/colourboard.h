#pragma once

#include "colour/colour.h"

namespace tinctor::test {

// The picture the end-to-end test paints over the whole screen: a grid of cells, each of its own
// colour, so that a readout tells which cell the pointer is over.
inline constexpr int BoardCell = 80;

constexpr SampledColour boardColourAt(int x, int y)
{
    const int column = x / BoardCell;
    const int row = y / BoardCell;
    return packColour(10 + column * 30, 250 - row * 35, (column * 7 + row * 40) % 256);
}

} // namespace tinctor::test
