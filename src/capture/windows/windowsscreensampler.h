#pragma once

#include "capture/screensampler.h"

#include <memory>

namespace tinctor {

// Reads the pointer and screen pixels through the Windows user and graphics interfaces. The
// screen's device context is taken once, when the sampler is made, and given back when it goes.
class WindowsScreenSampler final : public ScreenSampler {
public:
    // nullptr when the screen's device context cannot be had.
    static std::unique_ptr<WindowsScreenSampler> create();

    ~WindowsScreenSampler() override;

    bool readPointer(ScreenPoint& point) override;
    SampledColour readPixel(ScreenPoint point) override;

private:
    explicit WindowsScreenSampler(void* screenContext);

    void* m_screenContext; // the HDC of the whole screen
};

} // namespace tinctor
