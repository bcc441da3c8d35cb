#pragma once

#include "pointermover.h"
#include "sessionmonitor.h"

#include "colour/colour.h"

#include <functional>
#include <memory>
#include <vector>

namespace tinctor::test {

// A place in the desktop's layout, named for the row of a test that puts the pointer there.
struct Place {
    const char* name;
    int x;
    int y;
};

// A desktop the end-to-end tests run on, as its session script starts it: a compositor, its
// portal back end, and what the tests of a live session (LiveSession, EndedStream, ManySessions)
// need to know of them. The places are in the layout's pixels, which are the program's screen at
// scale 1.
//
// Another compositor takes a session script that starts it (session-lib.sh), a run-session.sh
// that checks its tools (run-lib.sh) registered with tinctor_add_session_test, and a test whose
// main gives runPhase those tests on one of these (tests/kwin/tst_kwincapture.cpp). A way in to
// its pointer other than mutter's or the portal's is one more PointerMover.
struct Desktop {
    // As the session script asks the compositor for them, left to right from the layout's
    // top-left corner.
    std::vector<SessionMonitor> monitors;
    // The way the test moves the compositor's pointer.
    std::function<std::unique_ptr<PointerMover>()> pointer;
    // What the readout shows with the pointer on (x, y): the colour the session painted there,
    // or FailedRead where the screen cast brings the cursor and no pixel.
    SampledColour (*colourAt)(int x, int y);
    // The places the pointer visits in turn, the readouts followed at each: corners, edges, and
    // both sides of the edge between the monitors.
    std::vector<Place> places;
    // How many sharing dialogs the desktop has shown, where the test can count them; none
    // where no dialog can show, so that a session that starts at all asked nobody.
    std::function<uint()> dialogsShown = {};
    // Ends the screen cast under a running capture, as the desktop would (its "stop sharing"
    // button, its portal back end gone); false when that could not be done.
    std::function<bool()> endCast = {};
    // Whether capture can start again after endCast, from the token alone.
    bool startsAgainAfterEnd = false;
};

} // namespace tinctor::test
