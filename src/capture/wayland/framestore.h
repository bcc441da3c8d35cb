#pragma once

// The hand-over point between the thread that receives the screen-cast stream and the capture
// tick. Plain C++: no toolkit and no PipeWire header, so that it is tested with made-up frames.

#include "colour/colour.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tinctor {

// The byte order of one 32-bit pixel in memory, as the stream names it: BGRx holds blue in the
// first byte. The x byte is padding, the A byte alpha; neither changes the colour read.
enum class FrameFormat : std::uint8_t { BGRx, RGBx, BGRA, RGBA };

// The colour of the pixel whose four bytes start at pixel.
SampledColour decodeFramePixel(FrameFormat format, const std::uint8_t* pixel);

// A place in one stream's frames, in the stream's own pixels.
struct StreamPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const StreamPoint&, const StreamPoint&) = default;
};

// One frame as the stream hands it over; data stays the stream's.
struct FrameView {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0; // bytes readable from data
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t stride = 0; // bytes from one row to the next
    FrameFormat format = FrameFormat::BGRx;

    // True when every row of width pixels lies inside size bytes.
    bool isWhole() const;
};

// Where the stream last saw the pointer on its frames, and since when: a larger stamp is a later
// sighting, on any stream of the session. A stream sends the pointer's place again with every
// frame; only a place that is new to the stream is a new sighting.
struct CursorSighting {
    StreamPoint position;
    std::uint64_t stamp = 0;
};

// The latest frame and pointer position of one stream. One thread writes (the stream's), one
// reads (the capture tick's); neither ever waits for the other: frames pass through three slots
// whose ownership moves by an atomic exchange, the pointer through two atomic words.
class FrameStore final {
public:
    FrameStore();
    FrameStore(const FrameStore&) = delete;
    FrameStore& operator=(const FrameStore&) = delete;

    // Writer: copies the frame in and makes it the latest. A frame that is not whole is dropped,
    // so the last good one stays.
    bool publishFrame(const FrameView& frame);
    // Writer: the pointer is at position, seen at stamp (never 0). Where the stream last saw it
    // at the same position, and not off the stream since, the sighting keeps its stamp.
    void publishCursor(StreamPoint position, std::uint64_t stamp);
    // Writer: the pointer is not on this stream's frames, as of stamp (never 0).
    void withdrawCursor(std::uint64_t stamp);

    // Reader: the colour at point of the latest frame; FailedRead before the first frame or off
    // its edges.
    SampledColour pixelAt(StreamPoint point);
    // Reader: width and height of the latest frame; nullopt before the first.
    std::optional<std::array<std::int32_t, 2>> frameSize();
    // Reader: the last pointer sighting; nullopt before the first, and after the stream last
    // said the pointer is not on it.
    std::optional<CursorSighting> cursor() const;

private:
    struct Frame {
        std::vector<std::uint8_t> bytes;
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::int32_t stride = 0;
        FrameFormat format = FrameFormat::BGRx;
    };

    // The reader's slot, after taking the latest one if the writer left a fresh one.
    const Frame& latest();

    static constexpr std::uint8_t IndexMask = 0x3;
    static constexpr std::uint8_t Fresh = 0x4;
    // Set in the cursor stamp while the pointer is off this stream.
    static constexpr std::uint64_t Withdrawn = std::uint64_t{1} << 63;

    std::array<Frame, 3> m_slots;
    std::uint8_t m_writing = 0;           // the writer's own slot
    std::atomic<std::uint8_t> m_ready{1}; // the slot between them, with Fresh when unread
    std::uint8_t m_reading = 2;           // the reader's own slot
    std::atomic<std::uint64_t> m_cursorPosition{0};
    std::atomic<std::uint64_t> m_cursorStamp{0};
};

} // namespace tinctor
