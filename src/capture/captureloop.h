#pragma once

#include "screensampler.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace tinctor {

// Capture reads the pointer and the pixel under it five times a second: the one place the rate
// is set. The screen-cast stream's frame rate follows it.
inline constexpr int CaptureIntervalMs = 200;
inline constexpr int CapturesPerSecond = 1000 / CaptureIntervalMs;

// The capture timer: while its interval is not 0 it reads the pointer and the one pixel under it
// at every tick and hands the colour on. It runs whatever panel is on show.
class CaptureLoop final : public QObject {
    Q_OBJECT

public:
    explicit CaptureLoop(QObject* parent = nullptr);
    ~CaptureLoop() override;
    CaptureLoop(const CaptureLoop&) = delete;
    CaptureLoop& operator=(const CaptureLoop&) = delete;

    // The screen context every tick reads through: set once, at start-up. Until then every read
    // fails.
    void setSampler(std::unique_ptr<ScreenSampler> sampler);

    // Milliseconds between ticks; 0 means no ticks. A new interval takes effect at once, and the
    // first tick comes one interval after it is set.
    void setInterval(int milliseconds);
    int interval() const;

    // Where the last tick found the pointer; (0, 0) before the first tick.
    ScreenPoint pointerPoint() const { return m_point; }

    // One tick, as the timer runs it.
    void tick();

    // Keeps the colour under the pointer now: while capture runs it is sampled at once, and
    // later ticks leave it in place until release(). The interval runs on unchanged. For the
    // time a window of the program's own covers the pointer, so that it is not sampled.
    void hold();
    void release() { m_held = false; }

signals:
    void sampled(tinctor::SampledColour colour);
    // The screen context says why its reads fail.
    void unavailable(tinctor::CaptureFault fault);

private:
    std::unique_ptr<ScreenSampler> m_sampler;
    QTimer* m_timer;
    ScreenPoint m_point;
    bool m_held = false;
};

} // namespace tinctor
