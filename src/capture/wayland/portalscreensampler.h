#pragma once

#include "capture/screensampler.h"

#include <memory>

namespace tinctor {

// The back end for Wayland sessions, where no program may read the screen or the pointer on its
// own: the screen comes through the desktop portal's screen cast, one PipeWire stream per
// monitor, with the pointer position as the streams' cursor metadata. The session, and with it
// the desktop's sharing dialog, waits until capture is first switched on; the streams run only
// while it is on. A tick reads the latest frame the stream thread handed over, never waiting.
//
// Where the portal sends no cursor metadata, switching capture on asks the portal for a one-shot
// colour pick instead: the readouts show the picked pixel's colour until capture is switched off.
class PortalScreenSampler final : public ScreenSampler {
public:
    // Nothing is asked of the portal until capture is switched on.
    static std::unique_ptr<PortalScreenSampler> create();

    ~PortalScreenSampler() override;

    bool readPointer(ScreenPoint& point) override;
    SampledColour readPixel(ScreenPoint point) override;
    void setCapturing(bool on) override;

private:
    struct Session;
    PortalScreenSampler();

    std::unique_ptr<Session> m_session;
};

} // namespace tinctor
