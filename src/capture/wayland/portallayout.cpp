#include "portallayout.h"

#include <algorithm>

namespace tinctor {

namespace {

// Divisions that round towards minus and plus infinity, for a positive divisor.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

std::int64_t ceilDiv(std::int64_t a, std::int64_t b)
{
    return -floorDiv(-a, b);
}

} // namespace

bool PortalLayout::Extent::covers(ScreenPoint point) const
{
    return point.x >= left && point.y >= top && point.x < left + width && point.y < top + height;
}

// A frame pixel starts at the first screen pixel whose own start lies within it, so that every
// frame pixel gets a screen pixel of its own and framePixel() gives it back.
ScreenPoint PortalLayout::Extent::screenPoint(StreamPoint pixel) const
{
    return {static_cast<std::int32_t>(left + ceilDiv(pixel.x * width, frameWidth)),
            static_cast<std::int32_t>(top + ceilDiv(pixel.y * height, frameHeight))};
}

StreamPoint PortalLayout::Extent::framePixel(ScreenPoint point) const
{
    return {static_cast<std::int32_t>(floorDiv((point.x - left) * frameWidth, width)),
            static_cast<std::int32_t>(floorDiv((point.y - top) * frameHeight, height))};
}

void PortalLayout::setStreams(std::vector<PlacedStream> streams)
{
    m_streams = std::move(streams);
    m_extents.assign(m_streams.size(), std::nullopt);
    m_pointer.reset();
}

void PortalLayout::updateExtents()
{
    // Sizes in layout units and in frame pixels; a size the portal leaves out is the frame's.
    std::int64_t factor = 1;
    for (std::size_t i = 0; i < m_streams.size(); ++i) {
        const PlacedStream& stream = m_streams[i];
        const auto frame = stream.store->frameSize();
        Extent extent;
        extent.width = stream.width > 0 ? stream.width : frame ? (*frame)[0] : 0;
        extent.height = stream.height > 0 ? stream.height : frame ? (*frame)[1] : 0;
        extent.frameWidth = frame ? (*frame)[0] : extent.width;
        extent.frameHeight = frame ? (*frame)[1] : extent.height;
        if (extent.width <= 0 || extent.height <= 0) {
            m_extents[i].reset();
            continue;
        }
        factor = std::max({factor, ceilDiv(extent.frameWidth, extent.width),
                           ceilDiv(extent.frameHeight, extent.height)});
        m_extents[i] = extent;
    }
    // Streams the portal placed keep their place; the others follow to the right of them all.
    std::int64_t right = 0;
    for (std::size_t i = 0; i < m_streams.size(); ++i) {
        auto& extent = m_extents[i];
        if (!extent)
            continue;
        extent->width *= factor;
        extent->height *= factor;
        if (const auto& position = m_streams[i].position) {
            extent->left = std::int64_t{position->x} * factor;
            extent->top = std::int64_t{position->y} * factor;
            right = std::max(right, extent->left + extent->width);
        }
    }
    for (std::size_t i = 0; i < m_streams.size(); ++i)
        if (m_extents[i] && !m_streams[i].position) {
            m_extents[i]->left = right;
            right += m_extents[i]->width;
        }
}

bool PortalLayout::readPointer(ScreenPoint& point)
{
    updateExtents();
    std::optional<CursorSighting> latest;
    std::size_t from = 0;
    for (std::size_t i = 0; i < m_streams.size(); ++i) {
        const auto sighting = m_streams[i].store->cursor();
        if (sighting && m_extents[i] && (!latest || sighting->stamp > latest->stamp)) {
            latest = sighting;
            from = i;
        }
    }
    if (!latest)
        return false;
    point = m_extents[from]->screenPoint(latest->position);
    m_pointer = Pointer{from, latest->position, point};
    return true;
}

SampledColour PortalLayout::readPixel(ScreenPoint point)
{
    // The pointer's own point is read where the stream saw it, whatever came since.
    if (m_pointer && m_pointer->point == point)
        return m_streams[m_pointer->stream].store->pixelAt(m_pointer->pixel);
    updateExtents();
    const auto readFrom = [&](std::size_t i) -> std::optional<SampledColour> {
        if (!m_extents[i] || !m_extents[i]->covers(point))
            return std::nullopt;
        return m_streams[i].store->pixelAt(m_extents[i]->framePixel(point));
    };
    if (m_pointer)
        if (const auto colour = readFrom(m_pointer->stream))
            return *colour;
    for (std::size_t i = 0; i < m_streams.size(); ++i)
        if (const auto colour = readFrom(i))
            return *colour;
    return FailedRead;
}

} // namespace tinctor
