#pragma once

namespace tinctor::test {

// A monitor of an end-to-end session, as its session script asks the compositor for it: the
// connector the compositor names it by, and its place in the desktop's layout, in pixels.
struct SessionMonitor {
    const char* connector;
    int x;
    int y;
    int width;
    int height;

    constexpr bool contains(int px, int py) const
    {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

} // namespace tinctor::test
