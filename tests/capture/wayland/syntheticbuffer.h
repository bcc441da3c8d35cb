/*
 * Builds a PipeWire spa_buffer over pixel bytes it owns: one data block with its chunk, and up to
 * two metadata entries. The constructor makes the chunk cover the whole pixel vector. chunk,
 * header, cursor and unmapped then change it, and each returns the object so calls can be chained.
 * buffer() fills the spa_buffer's counts and pointers from the members at the moment it is called.
 * Every pointer in the result points into this object, so the result is usable only while the
 * object lives where it is.
 */
#pragma once

#include <spa/buffer/buffer.h>
#include <spa/buffer/meta.h>

#include <array>
#include <cstdint>
#include <vector>

namespace tinctor::test {

// One stream buffer as PipeWire hands it over: a video chunk, and optionally a header and
// cursor metadata.
class SyntheticBuffer {
public:
    SyntheticBuffer(std::vector<std::uint8_t> pixels, std::int32_t stride)
        : m_pixels(std::move(pixels))
    {
        m_chunk.size = static_cast<std::uint32_t>(m_pixels.size());
        m_chunk.stride = stride;
        m_data.type = SPA_DATA_MemPtr;
        m_data.maxsize = static_cast<std::uint32_t>(m_pixels.size());
        m_data.data = m_pixels.data();
        m_data.chunk = &m_chunk;
    }

    SyntheticBuffer& chunk(std::uint32_t size, std::uint32_t flags = 0)
    {
        m_chunk.size = size;
        m_chunk.flags = static_cast<std::int32_t>(flags);
        return *this;
    }
    SyntheticBuffer& header(std::uint32_t flags)
    {
        m_header.flags = flags;
        // Each header or cursor call takes the next of the two metadata slots, so at most two can
        // be added to one buffer.
        m_metas[m_metaCount++] = {SPA_META_Header, sizeof(m_header), &m_header};
        return *this;
    }
    SyntheticBuffer& cursor(std::uint32_t id, std::int32_t x, std::int32_t y)
    {
        m_cursor.id = id;
        m_cursor.position = {x, y};
        m_metas[m_metaCount++] = {SPA_META_Cursor, sizeof(m_cursor), &m_cursor};
        return *this;
    }
    SyntheticBuffer& unmapped()
    {
        // The sizes and the chunk stay as they were; only the data pointer is cleared.
        m_data.data = nullptr;
        return *this;
    }

    const spa_buffer& buffer()
    {
        // Filled here, not in the constructor, so metadata added after construction is counted.
        m_buffer.n_metas = m_metaCount;
        m_buffer.metas = m_metas.data();
        m_buffer.n_datas = 1;
        m_buffer.datas = &m_data;
        return m_buffer;
    }

private:
    std::vector<std::uint8_t> m_pixels;
    spa_chunk m_chunk{};
    spa_data m_data{};
    spa_meta_header m_header{};
    spa_meta_cursor m_cursor{};
    std::array<spa_meta, 2> m_metas{};
    std::uint32_t m_metaCount = 0;
    spa_buffer m_buffer{};
};

} // namespace tinctor::test
