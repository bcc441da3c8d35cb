#include "windowframe.h"

#include <QGuiApplication>
#include <QWidget>

#include "platform/xcbsupport.h"

#include <poll.h>

#include <chrono>
#include <memory>
#include <string_view>

namespace tinctor::ui {

namespace {

// How long the window manager may take to answer a request for frame extents.
constexpr auto FrameAnswerTimeout = std::chrono::milliseconds(100);

template <typename T>
using XcbPtr = xcb::Reply<T>;
using xcb::Connection;

xcb_atom_t atom(xcb_connection_t* c, std::string_view name)
{
    XcbPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

bool windowManagerSupports(xcb_connection_t* c, xcb_window_t root, xcb_atom_t feature)
{
    const xcb_atom_t supported = atom(c, "_NET_SUPPORTED");
    XcbPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (atoms[i] == feature)
            return true;
    return false;
}

QMargins readExtents(xcb_connection_t* c, xcb_window_t window, xcb_atom_t extents)
{
    XcbPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return {};
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return {static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
            static_cast<int>(v[3])};
}

// Waits for the window manager to set the window's extents, or for the timeout.
bool awaitProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + FrameAnswerTimeout;
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (true) {
        while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(c)}) {
            if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
                continue;
            const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event.get());
            if (notify->window == window && notify->atom == property)
                return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(c) != 0)
            return false;
        poll(&fd, 1, static_cast<int>(left.count()));
    }
}

} // namespace

QMargins frameBeforeMapping(QWidget& window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};

    int screenNumber = 0;
    Connection connection(xcb_connect(nullptr, &screenNumber));
    xcb_connection_t* c = connection.get();
    if (xcb_connection_has_error(c) != 0)
        return {};
    const xcb_screen_t* screen = xcb::screenOfNumber(xcb_get_setup(c), screenNumber);
    if (screen == nullptr)
        return {};
    const xcb_window_t root = screen->root;

    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    if (!windowManagerSupports(c, root, request))
        return {};

    // Listen on our own connection, so the toolkit's own events are left alone.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK, &mask);

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);

    const QMargins known = readExtents(c, id, extents);
    if (!known.isNull())
        return known;
    return awaitProperty(c, id, extents) ? readExtents(c, id, extents) : QMargins();
}

} // namespace tinctor::ui
