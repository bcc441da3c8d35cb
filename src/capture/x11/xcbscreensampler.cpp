#include "xcbscreensampler.h"

#include "capture/platformsamplers.h"
#include "xcbsupport/xcbsupport.h"

#include <xcb/xcb.h>

#include <limits>

namespace tinctor {

namespace {

template <typename T>
using XcbPtr = xcb::Reply<T>;

int bitsPerPixelOfDepth(const xcb_setup_t* setup, std::uint8_t depth)
{
    const xcb_format_t* formats = xcb_setup_pixmap_formats(setup);
    const int count = xcb_setup_pixmap_formats_length(setup);
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth)
            return formats[i].bits_per_pixel;
    return 0;
}

PixelFormat formatOf(const xcb_setup_t* setup, const xcb_screen_t* screen)
{
    PixelFormat format;
    format.bitsPerPixel = bitsPerPixelOfDepth(setup, screen->root_depth);
    format.mostSignificantFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    // Only a true-colour pixel holds its colour itself. A DirectColor one, though laid out alike,
    // holds indices into the colour map: read as a colour it gives another, so none is read.
    const xcb_visualtype_t* visual = xcb::rootVisual(*screen);
    if (visual != nullptr && visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR) {
        format.redMask = visual->red_mask;
        format.greenMask = visual->green_mask;
        format.blueMask = visual->blue_mask;
    }
    return format;
}

bool fitsProtocol(std::int32_t coordinate)
{
    // Image requests carry 16-bit coordinates; a wider one would wrap to another pixel.
    return coordinate >= std::numeric_limits<std::int16_t>::min() &&
           coordinate <= std::numeric_limits<std::int16_t>::max();
}

} // namespace

std::unique_ptr<XcbScreenSampler> XcbScreenSampler::connect(const char* displayName)
{
    int screenIndex = 0;
    xcb_connection_t* connection = xcb_connect(displayName, &screenIndex);
    return adopt(connection, screenIndex);
}

std::unique_ptr<XcbScreenSampler> XcbScreenSampler::adopt(xcb_connection_t* connection,
                                                          int screenIndex)
{
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_t* screen = xcb::screenOfNumber(setup, screenIndex);
    if (screen == nullptr) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<XcbScreenSampler>(
        new XcbScreenSampler(connection, screen->root, formatOf(setup, screen)));
}

XcbScreenSampler::XcbScreenSampler(xcb_connection_t* connection, std::uint32_t root,
                                   PixelFormat format)
    : m_connection(connection)
    , m_root(root)
    , m_format(format)
{}

XcbScreenSampler::~XcbScreenSampler()
{
    xcb_disconnect(m_connection);
}

bool XcbScreenSampler::readPointer(ScreenPoint& point)
{
    const auto pointerCookie = xcb_query_pointer(m_connection, m_root);
    // While the pointer rests, the pixel wanted next is the one it was over: asking for it now,
    // in the same round trip, saves the tick a second wait on the server. While it moves, that
    // pixel would be thrown away, so none is asked for until a tick finds it at rest again.
    dropPendingPixel();
    if (!m_pointerMoving)
        m_pending = requestPixel(point);

    xcb_generic_error_t* error = nullptr;
    XcbPtr<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(m_connection, pointerCookie, &error));
    XcbPtr<xcb_generic_error_t> errorOwner(error);
    // On another X screen the position is not one of this root window's pixels.
    if (!reply || reply->same_screen == 0)
        return false;
    const ScreenPoint now{reply->root_x, reply->root_y};
    m_pointerMoving = now != point;
    point = now;
    return true;
}

SampledColour XcbScreenSampler::readPixel(ScreenPoint point)
{
    std::optional<PixelRequest> request;
    if (m_pending && m_pending->place == point)
        request.swap(m_pending);
    else
        request = requestPixel(point);
    dropPendingPixel();
    if (!request)
        return FailedRead;

    xcb_generic_error_t* error = nullptr;
    XcbPtr<xcb_get_image_reply_t> reply(
        xcb_get_image_reply(m_connection, xcb_get_image_cookie_t{request->cookie}, &error));
    XcbPtr<xcb_generic_error_t> errorOwner(error);
    if (!reply)
        return FailedRead;
    return decodePixel(m_format, xcb_get_image_data(reply.get()),
                       static_cast<std::size_t>(xcb_get_image_data_length(reply.get())));
}

std::optional<XcbScreenSampler::PixelRequest> XcbScreenSampler::requestPixel(ScreenPoint point)
{
    if (!fitsProtocol(point.x) || !fitsProtocol(point.y) || !m_format.isSupported())
        return std::nullopt;
    const auto cookie = xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root,
                                      static_cast<int16_t>(point.x), static_cast<int16_t>(point.y),
                                      1, 1, std::numeric_limits<uint32_t>::max());
    return PixelRequest{point, cookie.sequence};
}

void XcbScreenSampler::dropPendingPixel()
{
    // An answer nobody waits for is thrown away when it comes, error or image.
    if (m_pending)
        xcb_discard_reply(m_connection, m_pending->cookie);
    m_pending.reset();
}

std::unique_ptr<ScreenSampler> makeX11Sampler(OpenX11Display display)
{
    if (display.connection)
        return XcbScreenSampler::adopt(display.connection.release(), display.screen);
    return XcbScreenSampler::connect();
}

} // namespace tinctor
