#pragma once

// Where the streams of a screen-cast session lie on the screen, and which of them the pointer is
// on. Plain C++, so that it is tested with frame stores filled by hand.

#include "capture/screensampler.h"
#include "framestore.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace tinctor {

// One stream as the portal placed it: its top-left corner on the screen and its size, and the
// store its frames and pointer sightings arrive in.
struct PlacedStream {
    ScreenPoint position;
    std::int32_t width = 0;
    std::int32_t height = 0;
    FrameStore* store = nullptr;
};

// The screen as the streams show it. Each stream keeps its top-left corner where the portal puts
// it and covers as many screen pixels as its frames have, so a point read back is the pixel the
// pointer was on, however the monitor is scaled.
class PortalLayout final {
public:
    void setStreams(std::vector<PlacedStream> streams);
    std::size_t streamCount() const { return m_streams.size(); }

    // The pointer where a stream last saw it: of all streams, the one that saw it last. False
    // while no stream has seen it.
    bool readPointer(ScreenPoint& point);
    // The colour at point in the latest frame of the stream that covers it, preferring the one
    // the pointer is on where streams overlap.
    SampledColour readPixel(ScreenPoint point);

private:
    // Both take the stream's latest frame, if one came since the last read: not const.
    bool covers(std::size_t index, ScreenPoint point);
    SampledColour readFrom(std::size_t index, ScreenPoint point);

    std::vector<PlacedStream> m_streams;
    std::optional<std::size_t> m_pointerStream;
};

} // namespace tinctor
