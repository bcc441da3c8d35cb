#pragma once

#include "colour/colour.h"
#include "sessionmonitor.h"

#include <array>

namespace tinctor::test {

// The monitors of an end-to-end session, as session.sh or session-scaled.sh asks mutter for them,
// each with its place on the board: side by side, in the order of their connectors, each pixel of
// a monitor one pixel of the board however mutter scales and lays out the monitors.
inline constexpr std::array<SessionMonitor, 2> BoardMonitors{{
    {"Meta-0", 0, 0, 640, 480},
    {"Meta-1", 640, 0, 320, 240},
}};
// Large enough for scale 2: mutter offers it from 800 x 480 units of layout up.
inline constexpr std::array<SessionMonitor, 2> ScaledBoardMonitors{{
    {"Meta-0", 0, 0, 1600, 960},
    {"Meta-1", 1600, 0, 1280, 1200},
}};

// Monitors at fractional scales (session-fractional.sh), drawn pixel for pixel by pixelboard.
inline constexpr std::array<SessionMonitor, 2> FractionalBoardMonitors{{
    {"Meta-0", 0, 0, 1920, 1080},
    {"Meta-1", 1920, 0, 1920, 1080},
}};

// The colour pixelboard gives a pixel of the board: red the low byte of x, green the low byte of
// y, blue their high bits. Every pixel's own, so a readout one pixel off reads another colour.
constexpr SampledColour placeColourAt(int x, int y)
{
    return packColour(x & 0xff, y & 0xff, ((x >> 8) << 4) | (y >> 8));
}

// The square that changes colour with colourboard --heartbeat, on each monitor: HeartbeatSide
// pixels a side, HeartbeatLeft pixels from the monitor's left edge, its top HeartbeatAboveBottom
// pixels above the bottom edge.
inline constexpr int HeartbeatSide = 16;
inline constexpr int HeartbeatLeft = 40;
inline constexpr int HeartbeatAboveBottom = 56;

// The picture the end-to-end test paints over every monitor: a grid of cells in board
// coordinates, each of its own colour, so that a readout tells which cell the pointer is over.
inline constexpr int BoardCell = 80;

constexpr SampledColour boardColourAt(int x, int y)
{
    const int column = x / BoardCell;
    const int row = y / BoardCell;
    return packColour((10 + column * 30) % 256, (250 - row * 35 + 256 * 2) % 256,
                      (column * 7 + row * 40) % 256);
}

} // namespace tinctor::test
