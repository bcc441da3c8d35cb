/*
 * Answers Usable without probing and leaves the display argument untouched.
 */
#include "displayprobe.h"

namespace tinctor::app {

DisplayState x11DisplayState(OpenX11Display&)
{
    return DisplayState::Usable;
}

} // namespace tinctor::app
