#pragma once

namespace tinctor::app {

// Whether the X display in $DISPLAY accepts a connection. True where the build has no X11.
bool canOpenX11Display();

} // namespace tinctor::app
