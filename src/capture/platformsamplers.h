#pragma once

#include "openx11display.h"
#include "screensampler.h"

#include <memory>

namespace tinctor {

// The native back ends. Each is defined by its own back end's file where the build has it, and
// answers nullptr where it does not, so the factory has no platform branches of its own.

// X11 through xcb, on display where it holds a connection, else on one of its own; nullptr where
// the display cannot be opened.
std::unique_ptr<ScreenSampler> makeX11Sampler(OpenX11Display display);

// Windows through GetCursorPos, GetDC and GetPixel.
std::unique_ptr<ScreenSampler> makeWindowsSampler();

// Wayland through the desktop portal's screen cast and PipeWire.
std::unique_ptr<ScreenSampler> makePortalSampler();

} // namespace tinctor
