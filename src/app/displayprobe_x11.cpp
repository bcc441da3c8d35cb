#include "displayprobe.h"

#include "platform/xcbsupport.h"

namespace tinctor::app {

namespace {

constexpr int LeastTrueColourDepth = 15;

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

DisplayState x11DisplayState(OpenX11Display& display)
{
    // A display can accept the connection and still lack the screen its name asks for.
    int number = 0;
    xcb::Connection connection(xcb_connect(nullptr, &number));
    if (xcb_connection_has_error(connection.get()) != 0)
        return DisplayState::Unreachable;
    const xcb_screen_t* screen = xcb::screenOfNumber(xcb_get_setup(connection.get()), number);
    if (screen == nullptr)
        return DisplayState::Unreachable;
    if (!hasTrueColour(*screen))
        return DisplayState::NoTrueColour;
    display = {{connection.release(), xcb_disconnect}, number};
    return DisplayState::Usable;
}

} // namespace tinctor::app
