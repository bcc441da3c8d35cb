#include "pipewirebuffer.h"

#include <spa/buffer/buffer.h>
#include <spa/buffer/meta.h>
#include <spa/param/video/raw.h>

namespace tinctor {

namespace {

bool markedCorrupted(const spa_buffer& buffer, const spa_chunk& chunk)
{
    // WORKAROUND: KWin marks buffers that carry only cursor data with a corrupted chunk, where
    // mutter sends a chunk of size 0; neither holds a frame.
    if ((chunk.flags & SPA_CHUNK_FLAG_CORRUPTED) != 0)
        return true;
    const auto* header = static_cast<const spa_meta_header*>(
        spa_buffer_find_meta_data(&buffer, SPA_META_Header, sizeof(spa_meta_header)));
    return header != nullptr && (header->flags & SPA_META_HEADER_FLAG_CORRUPTED) != 0;
}

bool takeFrame(const spa_buffer& buffer, const NegotiatedVideo& video, FrameStore& store)
{
    if (buffer.n_datas < 1 || buffer.datas == nullptr)
        return false;
    const spa_data& data = buffer.datas[0];
    if (data.data == nullptr || data.chunk == nullptr)
        return false;
    const spa_chunk& chunk = *data.chunk;
    // WORKAROUND: mutter sends buffers that carry only cursor data with a chunk of size 0; the
    // frame they would hold is the last one.
    if (chunk.size == 0 || markedCorrupted(buffer, chunk))
        return false;
    const std::uint32_t offset = data.maxsize > 0 ? chunk.offset % data.maxsize : 0;
    const std::uint32_t available = data.maxsize - offset;
    FrameView frame;
    frame.data = static_cast<const std::uint8_t*>(data.data) + offset;
    frame.size = chunk.size < available ? chunk.size : available;
    frame.width = video.width;
    frame.height = video.height;
    frame.stride = chunk.stride != 0 ? chunk.stride : video.width * 4;
    frame.format = video.format;
    return store.publishFrame(frame);
}

bool takeCursor(const spa_buffer& buffer, const NegotiatedVideo& video, FrameStore& store,
                std::uint64_t stamp)
{
    const auto* cursor = static_cast<const spa_meta_cursor*>(
        spa_buffer_find_meta_data(&buffer, SPA_META_Cursor, sizeof(spa_meta_cursor)));
    if (cursor == nullptr)
        return false;
    // WORKAROUND: mutter and KWin send cursor id 0 while the pointer is not on the stream's
    // monitor (mutter also while it hides the pointer); mutter also sends the position of a
    // pointer just off its monitor, outside the frame, while the pointer's picture still
    // overlaps the monitor. Neither says where the pointer is, only that it is not here: the
    // stream that has the pointer on its frame says where.
    const bool onFrame = spa_meta_cursor_is_valid(cursor) && cursor->position.x >= 0 &&
                         cursor->position.y >= 0 && cursor->position.x < video.width &&
                         cursor->position.y < video.height;
    if (onFrame)
        store.publishCursor({cursor->position.x, cursor->position.y}, stamp);
    else
        store.withdrawCursor(stamp);
    return true;
}

} // namespace

std::optional<FrameFormat> frameFormatOf(std::uint32_t spaVideoFormat)
{
    switch (spaVideoFormat) {
    case SPA_VIDEO_FORMAT_BGRx:
        return FrameFormat::BGRx;
    case SPA_VIDEO_FORMAT_RGBx:
        return FrameFormat::RGBx;
    case SPA_VIDEO_FORMAT_BGRA:
        return FrameFormat::BGRA;
    case SPA_VIDEO_FORMAT_RGBA:
        return FrameFormat::RGBA;
    default:
        return std::nullopt;
    }
}

BufferOutcome takeBuffer(const spa_buffer& buffer, const NegotiatedVideo& video, FrameStore& store,
                         std::uint64_t stamp)
{
    BufferOutcome outcome;
    outcome.frame = takeFrame(buffer, video, store);
    outcome.cursor = takeCursor(buffer, video, store, stamp);
    return outcome;
}

} // namespace tinctor
