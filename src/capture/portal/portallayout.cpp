/*
 * Tracks the pointer across a screen cast's streams and reads pixels from them in screen
 * coordinates. setStreams replaces the layout and forgets which stream held the pointer.
 * readPointer picks the stream with the newest sighting and remembers it. readPixel tries that
 * stream first, then the others in order, so the preference applies only after a readPointer.
 */
#include "portallayout.h"

namespace tinctor {

void PortalLayout::setStreams(std::vector<PlacedStream> streams)
{
    m_streams = std::move(streams);
    m_pointerStream.reset();
}

bool PortalLayout::readPointer(ScreenPoint& point)
{
    std::optional<CursorSighting> latest;
    for (std::size_t i = 0; i < m_streams.size(); ++i) {
        const auto sighting = m_streams[i].store->cursor();
        // Only a strictly newer stamp replaces the latest, so on a tie the earlier stream keeps
        // the pointer.
        if (sighting && (!latest || sighting->stamp > latest->stamp)) {
            latest = sighting;
            m_pointerStream = i;
        }
    }
    if (!latest)
        return false;
    const ScreenPoint origin = m_streams[*m_pointerStream].position;
    // For example, a stream at (1920, 0) that saw the pointer at (10, 5) gives (1930, 5).
    point = {origin.x + latest->position.x, origin.y + latest->position.y};
    return true;
}

bool PortalLayout::covers(std::size_t index, ScreenPoint point)
{
    const PlacedStream& stream = m_streams[index];
    std::int32_t width = stream.width;
    std::int32_t height = stream.height;
    // The latest frame's size overrides the size the portal gave, so a stream covers as many
    // screen pixels as its frames hold.
    if (const auto size = stream.store->frameSize()) {
        width = (*size)[0];
        height = (*size)[1];
    }
    // Taken in 64 bits so that subtracting a far-off origin cannot overflow 32.
    const std::int64_t x = std::int64_t{point.x} - stream.position.x;
    const std::int64_t y = std::int64_t{point.y} - stream.position.y;
    return x >= 0 && y >= 0 && x < width && y < height;
}

SampledColour PortalLayout::readFrom(std::size_t index, ScreenPoint point)
{
    const PlacedStream& stream = m_streams[index];
    return stream.store->pixelAt({point.x - stream.position.x, point.y - stream.position.y});
}

SampledColour PortalLayout::readPixel(ScreenPoint point)
{
    if (m_pointerStream && covers(*m_pointerStream, point))
        return readFrom(*m_pointerStream, point);
    for (std::size_t i = 0; i < m_streams.size(); ++i)
        if (covers(i, point))
            return readFrom(i, point);
    return FailedRead;
}

} // namespace tinctor
