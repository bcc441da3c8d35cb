#include "captureloop.h"

namespace tinctor {

CaptureLoop::CaptureLoop(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("Timer"));
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &CaptureLoop::tick);
}

CaptureLoop::~CaptureLoop() = default;

void CaptureLoop::setSampler(std::unique_ptr<ScreenSampler> sampler)
{
    m_sampler = std::move(sampler);
    if (m_sampler)
        m_sampler->setNoticeHandler([this](CaptureFault fault) { emit unavailable(fault); });
}

void CaptureLoop::setInterval(int milliseconds)
{
    // A running Qt timer with interval 0 would fire continuously; here 0 means no ticks at all.
    if (m_sampler)
        m_sampler->setCapturing(milliseconds > 0);
    if (milliseconds <= 0) {
        m_timer->stop();
        m_timer->setInterval(0);
        return;
    }
    m_timer->start(milliseconds);
}

int CaptureLoop::interval() const
{
    return m_timer->isActive() ? m_timer->interval() : 0;
}

void CaptureLoop::tick()
{
    if (m_held)
        return;
    if (!m_sampler) {
        emit sampled(FailedRead);
        return;
    }
    // A pointer that cannot be read leaves the last position in place: that pixel is read again.
    m_sampler->readPointer(m_point);
    emit sampled(m_sampler->readPixel(m_point));
}

void CaptureLoop::hold()
{
    if (interval() > 0)
        tick();
    m_held = true;
}

} // namespace tinctor
