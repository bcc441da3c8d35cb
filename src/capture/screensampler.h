#pragma once

// This header is plain C++. Every back end links Qt through the interface target (Qt6::Core and
// Qt6::Gui, which the capture timer and the factory need), but the X11 and Windows back ends read
// the screen through their platform's own calls alone; the portal back end talks D-Bus through
// QtDBus and asks QtGui for the screens' layout, and the toolkit back end is QtGui's own grab.

#include "colour/colour.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace tinctor {

// A position on the screen in physical pixels, whatever scaling the user interface uses.
struct ScreenPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// Why a back end cannot read, when it learns it only after it started. The user interface words
// each cause for the user.
enum class CaptureFault {
    NoPortal,      // no screen-cast portal answers
    Refused,       // the user refused to share the screen
    PortalFailed,  // the portal's session failed
    NoPipeWire,    // the screen's stream does not open
    StreamLost,    // the screen's stream closed while capture ran
    PickCancelled, // the user cancelled the choice of a point on the screen
};
inline constexpr std::size_t CaptureFaultCount = 6;

// The two screen services capture needs. A back end acquires the context they read through when
// it is made, and keeps it until it is destroyed: no read acquires anything.
class ScreenSampler {
public:
    virtual ~ScreenSampler() = default;
    ScreenSampler(const ScreenSampler&) = delete;
    ScreenSampler& operator=(const ScreenSampler&) = delete;

    // Writes the pointer position into point. When the pointer cannot be read, point keeps what
    // it held and the result is false.
    virtual bool readPointer(ScreenPoint& point) = 0;

    // The colour of the screen pixel at point, or FailedRead when it cannot be read (off the
    // screen, no screen, a lost connection). Never throws and never ends the process.
    virtual SampledColour readPixel(ScreenPoint point) = 0;

    // Capture switched on or off. A back end that needs a session or a stream, and may have to
    // ask the user's leave for it, starts it when capture is first switched on, not before.
    virtual void setCapturing(bool) {}

    // Where the program hears why reads fail, when a back end learns it only after it started
    // (the user refused to share the screen, say). The handler runs only on the thread the sampler
    // is used on (the user-interface thread, where it is made and read), from that thread's event
    // loop or within a call to the sampler. A back end that learns something on a thread of its own
    // (a stream's) passes it over first.
    using NoticeHandler = std::function<void(CaptureFault fault)>;
    void setNoticeHandler(NoticeHandler handler) { m_notice = std::move(handler); }

protected:
    ScreenSampler() = default;

    void notice(CaptureFault fault) const
    {
        if (m_notice)
            m_notice(fault);
    }

private:
    NoticeHandler m_notice;
};

} // namespace tinctor
