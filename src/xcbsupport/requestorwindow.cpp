/*
 * Makes and destroys the input-only window a client asks for a selection from, and reads one
 * server time left in a property of it. The window is made with a checked request, so the
 * constructor already knows whether it exists, and the destructor destroys only a window that was
 * made.
 */
#include "requestorwindow.h"

#include "xcbsupport/xcbsupport.h"

namespace tinctor::xcb {

RequestorWindow::RequestorWindow(xcb_connection_t* connection)
    : m_connection(connection)
    , m_window(xcb_generate_id(connection))
{
    // The window hangs from the first screen's root listed in the setup.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const Reply<xcb_generic_error_t> error(xcb_request_check(
        connection, xcb_create_window_checked(
                        connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr)));
    // Both must hold: the checked request brought no error, and the connection itself has not
    // failed.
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
    // Two items asked for, so that a property of more than one is seen for what it is.
    const auto items = propertyItems(
        connection, xcb_get_property(connection, 1, window, property, XCB_ATOM_INTEGER, 0, 2),
        XCB_ATOM_INTEGER);
    // XCB_CURRENT_TIME, which is zero, is no real server time, and any count other than one item
    // is no single time.
    if (!items || items->size() != 1 || items->front() == XCB_CURRENT_TIME)
        return std::nullopt;
    return items->front();
}

} // namespace tinctor::xcb
