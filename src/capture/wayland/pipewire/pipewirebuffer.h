#pragma once

// How one buffer of a screen-cast stream is read into the stream's frame store. It needs the
// SPA buffer layout only, not the PipeWire library, so that tests feed it buffers of their own.

#include "capture/wayland/framestore.h"

#include <cstdint>
#include <optional>

struct spa_buffer;

namespace tinctor {

// What the stream and Tinctor agreed its frames look like.
struct NegotiatedVideo {
    FrameFormat format = FrameFormat::BGRx;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The frame format for an SPA video format id, for the four formats Tinctor asks for.
std::optional<FrameFormat> frameFormatOf(std::uint32_t spaVideoFormat);

// What a buffer brought: a new frame, news of the pointer, both or neither.
struct BufferOutcome {
    bool frame = false;
    bool cursor = false; // the pointer's place on the frame, or that it is not on the frame

    friend bool operator==(const BufferOutcome&, const BufferOutcome&) = default;
};

// Takes what is new in buffer into store: the frame unless the buffer carries none (a chunk of
// size 0, or one marked corrupted), and the pointer position if the buffer has cursor data: a
// position on the frame is a sighting; cursor id 0 or a position off the frame says the pointer
// is not on this stream. What is not new stays as it was. stamp orders the sightings.
BufferOutcome takeBuffer(const spa_buffer& buffer, const NegotiatedVideo& video, FrameStore& store,
                         std::uint64_t stamp);

} // namespace tinctor
