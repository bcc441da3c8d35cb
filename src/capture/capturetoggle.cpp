/*
 * Reads capture's state from the button caption and gives the interval and caption that switch it.
 */
#include "capturetoggle.h"

namespace tinctor {

std::optional<CaptureSwitch> toggledCapture(const QString& caption)
{
    if (caption == CaptionCaptureOff)
        return CaptureSwitch{CaptureIntervalMs, CaptionCaptureOn};
    if (caption == CaptionCaptureOn)
        return CaptureSwitch{0, CaptionCaptureOff};
    return std::nullopt;
}

} // namespace tinctor
