#include "displayprobe.h"

#include <xcb/xcb.h>

namespace tinctor::app {

namespace {

constexpr int LeastTrueColourDepth = 15;

const xcb_screen_t* screenNumber(const xcb_setup_t* setup, int number)
{
    for (auto it = xcb_setup_roots_iterator(setup); it.rem > 0; xcb_screen_next(&it), --number)
        if (number == 0)
            return it.data;
    return nullptr;
}

bool hasTrueColour(const xcb_screen_t& screen)
{
    for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem > 0;
         xcb_depth_next(&depths)) {
        if (depths.data->depth < LeastTrueColourDepth)
            continue;
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0;
             xcb_visualtype_next(&visuals)) {
            const auto kind = visuals.data->_class;
            if (kind == XCB_VISUAL_CLASS_TRUE_COLOR || kind == XCB_VISUAL_CLASS_DIRECT_COLOR)
                return true;
        }
    }
    return false;
}

} // namespace

DisplayState x11DisplayState()
{
    // A display can accept the connection and still lack the screen its name asks for.
    int number = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &number);
    DisplayState state = DisplayState::Unreachable;
    if (xcb_connection_has_error(connection) == 0) {
        if (const xcb_screen_t* screen = screenNumber(xcb_get_setup(connection), number))
            state = hasTrueColour(*screen) ? DisplayState::Usable : DisplayState::NoTrueColour;
    }
    xcb_disconnect(connection);
    return state;
}

} // namespace tinctor::app
