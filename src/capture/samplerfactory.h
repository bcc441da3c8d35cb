#pragma once

#include "openx11display.h"
#include "screensampler.h"

#include <memory>
#include <string>

namespace tinctor {

enum class SamplerBackend {
    X11,         // xcb, physical pixels
    Windows,     // GetCursorPos / GetPixel
    Toolkit,     // the toolkit's own pointer and grab
    Wayland,     // a Wayland session: the portal's screen cast and PipeWire
    Unavailable, // every read fails
};

// What the choice of a back end depends on: the toolkit's platform plugin and the session.
struct SessionInfo {
    std::string platformName;       // "xcb", "windows", "wayland", "offscreen", ...
    std::string sessionType;        // $XDG_SESSION_TYPE
    bool hasWaylandDisplay = false; // $WAYLAND_DISPLAY is set
};

SamplerBackend chooseSamplerBackend(const SessionInfo& session);

// Makes the chosen back end. A native back end that cannot start gives way to the unavailable
// one, with a line on standard error, so capture shows failed reads rather than stopping the
// program. The X11 back end reads through display where one is given; any other closes it.
std::unique_ptr<ScreenSampler> createScreenSampler(SamplerBackend backend,
                                                   OpenX11Display display = {});

// The session this process runs in, from the running toolkit and the environment.
SessionInfo currentSession();

} // namespace tinctor
