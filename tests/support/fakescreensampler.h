#pragma once

#include "capture/screensampler.h"

#include <functional>
#include <vector>

namespace tinctor::test {

// A screen for tests: the pointer and the colour under it are whatever the test says. Counts its
// reads, so a test can tell whether a tick happened.
class FakeScreenSampler final : public ScreenSampler {
public:
    bool readPointer(ScreenPoint& point) override;
    SampledColour readPixel(ScreenPoint point) override;
    void setCapturing(bool on) override { m_capturing.push_back(on); }

    // Tells the program why reads fail, as a back end does that learns it late.
    void tellUnavailable(CaptureFault fault) const { notice(fault); }
    // Every switch of capture the sampler was told of, in order.
    const std::vector<bool>& capturingSwitches() const { return m_capturing; }

    // The colour every read gives from now on.
    void setColour(SampledColour colour) { m_colour = colour; }
    // Where the pointer is; with pointerReadable false the pointer read fails.
    void setPointer(ScreenPoint point, bool readable = true);
    // A colour that depends on the place read, instead of setColour's single one.
    void setScreen(std::function<SampledColour(ScreenPoint)> screen)
    {
        m_screen = std::move(screen);
    }

    int pixelReads() const { return m_pixelReads; }
    const std::vector<ScreenPoint>& pointsRead() const { return m_points; }

private:
    SampledColour m_colour = 0;
    ScreenPoint m_pointer;
    bool m_pointerReadable = true;
    std::function<SampledColour(ScreenPoint)> m_screen;
    int m_pixelReads = 0;
    std::vector<ScreenPoint> m_points;
    std::vector<bool> m_capturing;
};

} // namespace tinctor::test
