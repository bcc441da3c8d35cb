#include "displayprobe.h"

namespace tinctor::app {

bool canOpenX11Display()
{
    return true;
}

} // namespace tinctor::app
