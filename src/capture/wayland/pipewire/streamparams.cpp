/*
 * Builds the SPA parameter pods offered to a screen-cast stream, each written into the caller's
 * builder and returned as a pointer into its buffer. videoFormats is what can be read when the
 * stream connects; bufferTypes, headerMeta and cursorMeta are the buffers and metadata asked for
 * once a format is agreed. Choices follow the SPA layout: a range lists the preferred value, then
 * the least, then the most, and an enum lists its preferred entry first, then the alternatives.
 */
#include "streamparams.h"

#include "capture/captureloop.h"

#include <spa/buffer/buffer.h>
#include <spa/buffer/meta.h>
#include <spa/param/buffers.h>
#include <spa/param/param.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <cstdint>
#include <initializer_list>

namespace tinctor {

namespace {

// The pointer bitmap a compositor may send with the position: mutter wants room for 384 x 384
// and sends no cursor data at all unless the size is offered as a range.
constexpr std::int32_t cursorMetaSize(std::int32_t side)
{
    // Both metadata headers plus four bytes per pixel of a square bitmap. A side of 64 gives the
    // headers plus 16384 bytes. The largest side offered, 1024, gives the headers plus 4194304
    // bytes, well inside std::int32_t.
    return static_cast<std::int32_t>(sizeof(spa_meta_cursor) + sizeof(spa_meta_bitmap)) +
           side * side * 4;
}

// Few frames a second are plenty for the readouts: twice the capture rate, so that every tick
// finds a frame no older than half a tick.
constexpr std::int32_t MaxFramesPerSecond = 2 * CapturesPerSecond;
// Stops the build if MaxFramesPerSecond is ever redefined below twice the capture rate.
static_assert(MaxFramesPerSecond >= 2 * CapturesPerSecond,
              "every capture tick needs a frame at most half a tick old");
constexpr std::int32_t LargestFrame = 16384;

// Writes a Range choice in SPA order (preferred, least, most), so each call must come right after
// the prop it gives a value to.
void rangeOfRectangles(spa_pod_builder& b, spa_rectangle preferred, spa_rectangle least,
                       spa_rectangle most)
{
    spa_pod_frame choice{};
    spa_pod_builder_push_choice(&b, &choice, SPA_CHOICE_Range, 0);
    spa_pod_builder_rectangle(&b, preferred.width, preferred.height);
    spa_pod_builder_rectangle(&b, least.width, least.height);
    spa_pod_builder_rectangle(&b, most.width, most.height);
    spa_pod_builder_pop(&b, &choice);
}

void rangeOfFractions(spa_pod_builder& b, spa_fraction preferred, spa_fraction least,
                      spa_fraction most)
{
    spa_pod_frame choice{};
    spa_pod_builder_push_choice(&b, &choice, SPA_CHOICE_Range, 0);
    spa_pod_builder_fraction(&b, preferred.num, preferred.denom);
    spa_pod_builder_fraction(&b, least.num, least.denom);
    spa_pod_builder_fraction(&b, most.num, most.denom);
    spa_pod_builder_pop(&b, &choice);
}

} // namespace

const spa_pod* videoFormats(spa_pod_builder& b)
{
    spa_pod_frame object{};
    spa_pod_builder_push_object(&b, &object, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat);
    spa_pod_builder_prop(&b, SPA_FORMAT_mediaType, 0);
    spa_pod_builder_id(&b, SPA_MEDIA_TYPE_video);
    spa_pod_builder_prop(&b, SPA_FORMAT_mediaSubtype, 0);
    spa_pod_builder_id(&b, SPA_MEDIA_SUBTYPE_raw);
    spa_pod_builder_prop(&b, SPA_FORMAT_VIDEO_format, 0);
    spa_pod_frame formats{};
    spa_pod_builder_push_choice(&b, &formats, SPA_CHOICE_Enum, 0);
    // BGRx appears twice because the first entry of an Enum choice is its preferred value, and the
    // entries after it are the alternatives chosen from.
    for (const std::uint32_t format :
         {SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_RGBx,
          SPA_VIDEO_FORMAT_BGRA, SPA_VIDEO_FORMAT_RGBA})
        spa_pod_builder_id(&b, format);
    spa_pod_builder_pop(&b, &formats);
    spa_pod_builder_prop(&b, SPA_FORMAT_VIDEO_size, 0);
    // Any size from 1 x 1 up to 16384 x 16384, with 640 x 480 as the preferred value.
    rangeOfRectangles(b, {640, 480}, {1, 1}, {LargestFrame, LargestFrame});
    spa_pod_builder_prop(&b, SPA_FORMAT_VIDEO_framerate, 0);
    // A framerate of 0/1 leaves the rate variable, and maxFramerate then bounds it from 1 up to
    // MaxFramesPerSecond a second, preferring the top.
    spa_pod_builder_fraction(&b, 0, 1);
    spa_pod_builder_prop(&b, SPA_FORMAT_VIDEO_maxFramerate, 0);
    rangeOfFractions(b, {MaxFramesPerSecond, 1}, {1, 1}, {MaxFramesPerSecond, 1});
    return static_cast<const spa_pod*>(spa_pod_builder_pop(&b, &object));
}

const spa_pod* bufferTypes(spa_pod_builder& b)
{
    spa_pod_frame object{};
    spa_pod_builder_push_object(&b, &object, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers);
    spa_pod_builder_prop(&b, SPA_PARAM_BUFFERS_dataType, 0);
    spa_pod_frame choice{};
    spa_pod_builder_push_choice(&b, &choice, SPA_CHOICE_Flags, 0);
    // A Flags choice holds a bit mask with 1 shifted by each accepted spa_data_type, so only plain
    // memory and memfd buffers qualify.
    spa_pod_builder_int(&b, (1 << SPA_DATA_MemPtr) | (1 << SPA_DATA_MemFd));
    spa_pod_builder_pop(&b, &choice);
    return static_cast<const spa_pod*>(spa_pod_builder_pop(&b, &object));
}

const spa_pod* headerMeta(spa_pod_builder& b)
{
    spa_pod_frame object{};
    spa_pod_builder_push_object(&b, &object, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta);
    spa_pod_builder_prop(&b, SPA_PARAM_META_type, 0);
    spa_pod_builder_id(&b, SPA_META_Header);
    spa_pod_builder_prop(&b, SPA_PARAM_META_size, 0);
    spa_pod_builder_int(&b, sizeof(spa_meta_header));
    return static_cast<const spa_pod*>(spa_pod_builder_pop(&b, &object));
}

const spa_pod* cursorMeta(spa_pod_builder& b)
{
    spa_pod_frame object{};
    spa_pod_builder_push_object(&b, &object, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta);
    spa_pod_builder_prop(&b, SPA_PARAM_META_type, 0);
    spa_pod_builder_id(&b, SPA_META_Cursor);
    spa_pod_builder_prop(&b, SPA_PARAM_META_size, 0);
    spa_pod_frame choice{};
    spa_pod_builder_push_choice(&b, &choice, SPA_CHOICE_Range, 0);
    // Bitmap room as a range: 64 x 64 preferred, 1 x 1 least, 1024 x 1024 most.
    spa_pod_builder_int(&b, cursorMetaSize(64));
    spa_pod_builder_int(&b, cursorMetaSize(1));
    spa_pod_builder_int(&b, cursorMetaSize(1024));
    spa_pod_builder_pop(&b, &choice);
    return static_cast<const spa_pod*>(spa_pod_builder_pop(&b, &object));
}

} // namespace tinctor
