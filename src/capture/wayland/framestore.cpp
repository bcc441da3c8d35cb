#include "framestore.h"

#include <cstring>

namespace tinctor {

namespace {

constexpr std::size_t BytesPerPixel = 4;

std::uint64_t packPosition(StreamPoint point)
{
    return (std::uint64_t{static_cast<std::uint32_t>(point.x)} << 32) |
           static_cast<std::uint32_t>(point.y);
}

StreamPoint unpackPosition(std::uint64_t packed)
{
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(packed >> 32)),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(packed))};
}

} // namespace

SampledColour decodeFramePixel(FrameFormat format, const std::uint8_t* pixel)
{
    switch (format) {
    case FrameFormat::BGRx:
    case FrameFormat::BGRA:
        return packColour(pixel[2], pixel[1], pixel[0]);
    case FrameFormat::RGBx:
    case FrameFormat::RGBA:
        return packColour(pixel[0], pixel[1], pixel[2]);
    }
    return FailedRead;
}

bool FrameView::isWhole() const
{
    if (data == nullptr || width <= 0 || height <= 0 || stride < 0)
        return false;
    const auto rowBytes = static_cast<std::size_t>(width) * BytesPerPixel;
    if (static_cast<std::size_t>(stride) < rowBytes)
        return false;
    return static_cast<std::size_t>(stride) * static_cast<std::size_t>(height - 1) + rowBytes <=
           size;
}

FrameStore::FrameStore() = default;

bool FrameStore::publishFrame(const FrameView& frame)
{
    if (!frame.isWhole())
        return false;
    Frame& slot = m_slots[m_writing];
    // Only whole rows of pixels are kept: the padding at the end of each row is not ours to read.
    const auto rowBytes = static_cast<std::size_t>(frame.width) * BytesPerPixel;
    slot.bytes.resize(rowBytes * static_cast<std::size_t>(frame.height));
    for (std::int32_t row = 0; row < frame.height; ++row)
        std::memcpy(slot.bytes.data() + rowBytes * static_cast<std::size_t>(row),
                    frame.data +
                        static_cast<std::size_t>(frame.stride) * static_cast<std::size_t>(row),
                    rowBytes);
    slot.width = frame.width;
    slot.height = frame.height;
    slot.stride = static_cast<std::int32_t>(rowBytes);
    slot.format = frame.format;
    m_writing = m_ready.exchange(m_writing | Fresh, std::memory_order_acq_rel) & IndexMask;
    return true;
}

void FrameStore::publishCursor(StreamPoint position, std::uint64_t stamp)
{
    // The streams' buffers reach us in their own order, and one stream's can come seconds after
    // another's. A pointer that crossed to another stream is then still where this stream saw it
    // before, in every late frame this stream sent before the crossing: those repeat the old
    // place, and a repeat is not a newer sighting than the other stream's of the new place.
    const std::uint64_t packed = packPosition(position);
    const std::uint64_t last = m_cursorStamp.load(std::memory_order_relaxed);
    if (last != 0 && (last & Withdrawn) == 0 &&
        m_cursorPosition.load(std::memory_order_relaxed) == packed)
        return;
    m_cursorPosition.store(packed, std::memory_order_relaxed);
    m_cursorStamp.store(stamp, std::memory_order_release);
}

void FrameStore::withdrawCursor(std::uint64_t stamp)
{
    m_cursorStamp.store(stamp | Withdrawn, std::memory_order_release);
}

const FrameStore::Frame& FrameStore::latest()
{
    if ((m_ready.load(std::memory_order_relaxed) & Fresh) != 0)
        m_reading = m_ready.exchange(m_reading, std::memory_order_acq_rel) & IndexMask;
    return m_slots[m_reading];
}

SampledColour FrameStore::pixelAt(StreamPoint point)
{
    const Frame& frame = latest();
    if (point.x < 0 || point.y < 0 || point.x >= frame.width || point.y >= frame.height)
        return FailedRead;
    const std::size_t at =
        static_cast<std::size_t>(point.y) * static_cast<std::size_t>(frame.stride) +
        static_cast<std::size_t>(point.x) * BytesPerPixel;
    return decodeFramePixel(frame.format, frame.bytes.data() + at);
}

std::optional<std::array<std::int32_t, 2>> FrameStore::frameSize()
{
    const Frame& frame = latest();
    if (frame.width == 0)
        return std::nullopt;
    return std::array<std::int32_t, 2>{frame.width, frame.height};
}

std::optional<CursorSighting> FrameStore::cursor() const
{
    const std::uint64_t stamp = m_cursorStamp.load(std::memory_order_acquire);
    if (stamp == 0 || (stamp & Withdrawn) != 0)
        return std::nullopt;
    return CursorSighting{unpackPosition(m_cursorPosition.load(std::memory_order_relaxed)), stamp};
}

} // namespace tinctor
