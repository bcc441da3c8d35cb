#include "displayprobe.h"

#include "xcbsupport/xcbsupport.h"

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

// The toolkit takes its image format from the root window's depth, and where the server installs
// one colour map at a time, the root's, every window's pixels are shown through that map: only a
// true-colour root of enough bits shows what the toolkit draws as drawn.
bool rootIsTrueColour(const xcb_screen_t& screen)
{
    const xcb_visualtype_t* visual = xcb::rootVisual(screen);
    return screen.root_depth >= LeastTrueColourDepth && visual != nullptr &&
           visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR;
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
    if (!rootIsTrueColour(*screen))
        return DisplayState::ScreenNotTrueColour;
    display = {{connection.release(), xcb_disconnect}, number};
    return DisplayState::Usable;
}

} // namespace tinctor::app
