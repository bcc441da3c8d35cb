// Speed of the Wayland back end's two halves: what a capture tick reads (the pointer sighting and
// one pixel of the latest frame, through the layout of the session's streams) and what the
// PipeWire thread does per frame (copy it into the store). Compare the first with
// X11PointerAndPixelRead in tinctor_bench.

#include "capture/wayland/framestore.h"
#include "capture/wayland/portallayout.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace tinctor;

namespace {

constexpr std::int32_t Width = 1920;
constexpr std::int32_t Height = 1080;

std::vector<std::uint8_t> fullHdFrame()
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(Width * Height * 4));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    return bytes;
}

FrameView viewOf(const std::vector<std::uint8_t>& bytes)
{
    return {bytes.data(), bytes.size(), Width, Height, Width * 4, FrameFormat::BGRx};
}

// Two full-HD monitors side by side; the pointer moves on the second while the tick reads.
void PortalPointerAndPixelRead(benchmark::State& state)
{
    const auto bytes = fullHdFrame();
    FrameStore left;
    FrameStore right;
    left.publishFrame(viewOf(bytes));
    right.publishFrame(viewOf(bytes));
    PortalLayout layout;
    layout.setStreams({{ScreenPoint{0, 0}, Width, Height, &left},
                       {ScreenPoint{Width, 0}, Width, Height, &right}});
    std::uint64_t stamp = 0;
    ScreenPoint point;
    for (auto _ : state) {
        ++stamp;
        right.publishCursor(
            {static_cast<std::int32_t>(stamp % Width), static_cast<std::int32_t>(stamp % Height)},
            stamp);
        layout.readPointer(point);
        benchmark::DoNotOptimize(layout.readPixel(point));
    }
}
BENCHMARK(PortalPointerAndPixelRead);

// The PipeWire thread's work for one full-HD frame.
void PublishFullHdFrame(benchmark::State& state)
{
    const auto bytes = fullHdFrame();
    FrameStore store;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.publishFrame(viewOf(bytes)));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(PublishFullHdFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
