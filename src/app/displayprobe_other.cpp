#include "displayprobe.h"

namespace tinctor::app {

DisplayState x11DisplayState()
{
    return DisplayState::Usable;
}

} // namespace tinctor::app
