#pragma once

#include "capture/openx11display.h"

namespace tinctor::app {

enum class DisplayState {
    Usable,
    Unreachable,  // no server, or not the screen the name asks for
    NoTrueColour, // only palette visuals: the toolkit cannot draw there
    // Deep true-colour visuals on offer, but the screen itself is shown in another (a DirectColor
    // or an 8-bit root): the toolkit draws nothing there, or wrong colours.
    ScreenNotTrueColour,
};

// What the X display in $DISPLAY is good for. Usable where the build has no X11. A usable
// display's connection is handed back in display, for the screen reads to go on with.
DisplayState x11DisplayState(OpenX11Display& display);

} // namespace tinctor::app
