#include "requestorwindow.h"

#include "xcbsupport/xcbsupport.h"

#include <cstring>

namespace tinctor::xcb {

RequestorWindow::RequestorWindow(xcb_connection_t* connection)
    : m_connection(connection)
    , m_window(xcb_generate_id(connection))
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const Reply<xcb_generic_error_t> error(xcb_request_check(
        connection, xcb_create_window_checked(
                        connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr)));
    m_made = !error && xcb_connection_has_error(connection) == 0;
}

RequestorWindow::~RequestorWindow()
{
    if (m_made) {
        xcb_destroy_window(m_connection, m_window);
        xcb_flush(m_connection);
    }
}

std::optional<xcb_timestamp_t> timeIn(xcb_connection_t* connection, xcb_window_t window,
                                      xcb_atom_t property)
{
    xcb_generic_error_t* error = nullptr;
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 1, window, property, XCB_ATOM_INTEGER, 0, 1),
        &error));
    const Reply<xcb_generic_error_t> ownedError(error);
    if (!reply || reply->type != XCB_ATOM_INTEGER || reply->format != 32 ||
        reply->bytes_after != 0 || xcb_get_property_value_length(reply.get()) != 4)
        return std::nullopt;
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    std::memcpy(&time, xcb_get_property_value(reply.get()), sizeof time);
    if (time == XCB_CURRENT_TIME)
        return std::nullopt;
    return time;
}

} // namespace tinctor::xcb
