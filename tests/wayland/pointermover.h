#pragma once

namespace tinctor::test {

// Moves the desktop's pointer from outside the program, as a hand on the mouse does. Each
// compositor lets a test in its own way: mutter through its remote-desktop API (MutterPointer),
// KWin only through the remote-desktop portal (PortalPointer).
class PointerMover {
public:
    PointerMover() = default;
    PointerMover(const PointerMover&) = delete;
    PointerMover& operator=(const PointerMover&) = delete;
    virtual ~PointerMover() = default;

    // Opens the way in; false when the desktop does not let the test in.
    virtual bool start() = 0;
    // Puts the pointer on the pixel (x, y) of the desktop's layout; false when the desktop
    // refuses the move or has no such pixel.
    virtual bool moveTo(int x, int y) = 0;
};

} // namespace tinctor::test
