#pragma once

#include "screensampler.h"

#include <memory>
#include <string>

struct xcb_connection_t;

namespace tinctor {

// A connection to the X display that start-up opened before the toolkit, to check the display;
// the X11 back end takes it over instead of opening one more. Closed by its own deleter, so that
// whoever only hands it on needs no xcb.
struct OpenX11Display {
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> connection{nullptr, nullptr};
    int screen = 0; // the screen the display name asks for
};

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
