#pragma once

// Where the streams of a screen-cast session lie on the screen, and which of them the pointer is
// on. Plain C++, so that it is tested with frame stores filled by hand.

#include "capture/screensampler.h"
#include "capture/wayland/framestore.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace tinctor {

// One stream as the portal placed it: its top-left corner and size in the desktop's layout
// units, and the store its frames and pointer sightings arrive in. No position where the portal
// gives none (KDE's remote-desktop portal), a size of 0 where it gives none.
struct PlacedStream {
    std::optional<ScreenPoint> position;
    std::int32_t width = 0;
    std::int32_t height = 0;
    FrameStore* store = nullptr;
};

// The screen as the streams show it. Each stream's frames are in its monitor's own pixels, while
// the portal places the streams in the desktop's layout units: the same pixels in GNOME's
// default layout, but pixels divided by the monitor's scale where GNOME lays monitors out
// logically (fractional and mixed scaling) and in KDE. The layout's screen is the layout units
// times the least whole factor that gives every stream at least one screen pixel per frame
// pixel: with no scaling, or GNOME's default layout, the monitors' own pixels.
//
// The pointer is where the stream that has it on its frame last saw it; a point read back is
// read in that stream's frame, at that frame pixel.
class PortalLayout final {
public:
    void setStreams(std::vector<PlacedStream> streams);
    std::size_t streamCount() const { return m_streams.size(); }

    // The pointer where a stream last saw it on its frame: of all streams that have it, the one
    // that saw it come to its place last, since a stream the pointer left may still show it in
    // frames that come late. False while no stream has it.
    bool readPointer(ScreenPoint& point);
    // The colour at point in the latest frame of the stream that covers it, preferring the one
    // the pointer is on where streams overlap. FailedRead off every stream.
    SampledColour readPixel(ScreenPoint point);

private:
    // One stream on the layout's screen: where it starts and how far it reaches, in screen
    // pixels, against its frames' size.
    struct Extent {
        std::int64_t left = 0;
        std::int64_t top = 0;
        std::int64_t width = 0;
        std::int64_t height = 0;
        std::int64_t frameWidth = 0;
        std::int64_t frameHeight = 0;

        bool covers(ScreenPoint point) const;
        ScreenPoint screenPoint(StreamPoint pixel) const;
        StreamPoint framePixel(ScreenPoint point) const;
    };

    // Every stream's extent on the screen from what is known now: none for a stream of which
    // neither the portal nor a frame gave the size.
    void updateExtents();

    // The last pointer read: which stream saw it, at which frame pixel, and the screen point it
    // was given as.
    struct Pointer {
        std::size_t stream = 0;
        StreamPoint pixel;
        ScreenPoint point;
    };

    std::vector<PlacedStream> m_streams;
    std::vector<std::optional<Extent>> m_extents;
    std::optional<Pointer> m_pointer;
};

} // namespace tinctor
