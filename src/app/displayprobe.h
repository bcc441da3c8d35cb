#pragma once

namespace tinctor::app {

enum class DisplayState {
    Usable,
    Unreachable,  // no server, or not the screen the name asks for
    NoTrueColour, // only palette visuals: the toolkit cannot draw there
};

// What the X display in $DISPLAY is good for. Usable where the build has no X11.
DisplayState x11DisplayState();

} // namespace tinctor::app
