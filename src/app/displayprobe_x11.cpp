#include "displayprobe.h"

#include <xcb/xcb.h>

namespace tinctor::app {

bool canOpenX11Display()
{
    // A display can accept the connection and still lack the screen its name asks for.
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    const bool open = xcb_connection_has_error(connection) == 0 &&
                      screen < xcb_setup_roots_length(xcb_get_setup(connection));
    xcb_disconnect(connection);
    return open;
}

} // namespace tinctor::app
