#pragma once

#include <memory>

struct xcb_connection_t;

namespace tinctor {

// A connection to the X display that start-up opened before the toolkit, to check the display;
// the X11 back end takes it over instead of opening one more. Closed by its own deleter, so that
// whoever only hands it on needs no xcb.
struct OpenX11Display {
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> connection{nullptr, nullptr};
    int screen = 0; // the screen the display name asks for
};

} // namespace tinctor
