#include "portalscreensampler.h"

#include "capture/platformsamplers.h"
#include "capture/wayland/pipewire/pipewirecapture.h"
#include "capture/wayland/portal/portalcolourpick.h"
#include "capture/wayland/portal/portalscreencast.h"
#include "capture/wayland/portallayout.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QScreen>

#include <array>
#include <deque>
#include <optional>
#include <string_view>
#include <utility>

namespace tinctor {

namespace {

// WORKAROUND: KDE's portal (5.27) gives its streams no position, and hands them out in the
// order of the user's choice, not of the outputs' places. KWin names each stream's PipeWire node
// after its output, "kwin-screencast-<output>", and the toolkit knows where that output lies, in
// the same layout units as a portal's positions.
std::optional<ScreenPoint> outputPosition(const std::string& mediaName)
{
    static constexpr std::string_view KWinStream = "kwin-screencast-";
    if (mediaName.rfind(KWinStream, 0) != 0 || qobject_cast<QGuiApplication*>(qApp) == nullptr)
        return std::nullopt;
    const QString output = QString::fromStdString(mediaName.substr(KWinStream.size()));
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->name() == output)
            return ScreenPoint{screen->geometry().x(), screen->geometry().y()};
    return std::nullopt;
}

} // namespace

struct PortalScreenSampler::Session {
    enum class Mode { Closed, Opening, Streaming, Picking, Unavailable };

    explicit Session(PortalScreenSampler& owner)
        : sampler(owner)
    {}

    // Each cause is told once, until what it tells of has changed.
    void tell(CaptureFault cause)
    {
        if (!std::exchange(told[static_cast<std::size_t>(cause)], true))
            sampler.notice(cause);
    }

    void open();
    void onStarted(const std::vector<PortalStream>& streams);
    void onStreamLost();
    void dropCapture();
    void onFailed(PortalFailure why);
    void startPick();
    void reopen();

    PortalScreenSampler& sampler;
    Mode mode = Mode::Closed;
    bool capturing = false;
    bool pointerSeen = false;
    bool streamLost = false;
    std::array<bool, CaptureFaultCount> told{};
    std::unique_ptr<PortalScreenCast> screenCast;
    std::unique_ptr<PortalColourPick> colourPick;
    SampledColour picked = FailedRead;
    // Declared before the capture, so that the stores outlive the thread that fills them.
    std::deque<FrameStore> stores;
    PortalLayout layout;
    // Where the PipeWire thread posts its news, to be read on this thread. Made with each
    // capture and gone after it, so that news of a capture that is gone go with it.
    std::unique_ptr<QObject> captureNews;
    std::unique_ptr<PipeWireCapture> capture;
};

void PortalScreenSampler::Session::open()
{
    mode = Mode::Opening;
    screenCast = std::make_unique<PortalScreenCast>(
        QDBusConnection::sessionBus(), PortalTokenStore(PortalTokenStore::defaultDirectory()));
    QObject::connect(screenCast.get(), &PortalScreenCast::started, screenCast.get(),
                     [this](const std::vector<PortalStream>& streams) { onStarted(streams); });
    QObject::connect(screenCast.get(), &PortalScreenCast::failed, screenCast.get(),
                     [this](PortalFailure why) { onFailed(why); });
    QObject::connect(screenCast.get(), &PortalScreenCast::noPointer, screenCast.get(), [this] {
        mode = Mode::Picking;
        if (capturing)
            startPick();
    });
    screenCast->open();
}

void PortalScreenSampler::Session::onStarted(const std::vector<PortalStream>& streams)
{
    std::vector<CaptureStream> requests;
    for (const PortalStream& stream : streams)
        requests.push_back({stream.node, &stores.emplace_back()});
    streamLost = false;
    captureNews = std::make_unique<QObject>();
    capture = PipeWireCapture::connect(
        screenCast->takeRemote(), requests, capturing, [news = captureNews.get(), this] {
            // On the PipeWire thread: the news are read on this one.
            QMetaObject::invokeMethod(
                news, [this] { onStreamLost(); }, Qt::QueuedConnection);
        });
    if (!capture) {
        mode = Mode::Unavailable;
        tell(CaptureFault::NoPipeWire);
        return;
    }
    std::vector<PlacedStream> placed;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const PortalStream& stream = streams[i];
        const auto position =
            stream.position ? stream.position : outputPosition(capture->mediaName(stream.node));
        placed.push_back({position, stream.width, stream.height, requests[i].store});
    }
    layout.setStreams(std::move(placed));
    mode = Mode::Streaming;
}

void PortalScreenSampler::Session::onFailed(PortalFailure why)
{
    switch (why) {
    case PortalFailure::Refused:
        // The user may change their mind: the next switch of capture asks again.
        mode = Mode::Closed;
        told[static_cast<std::size_t>(CaptureFault::Refused)] = false;
        tell(CaptureFault::Refused);
        break;
    case PortalFailure::NotAnswering:
    case PortalFailure::NotOffered:
        mode = Mode::Unavailable;
        tell(CaptureFault::NoPortal);
        break;
    case PortalFailure::Failed:
        mode = Mode::Unavailable;
        tell(CaptureFault::PortalFailed);
        break;
    }
    // A refused session is closed by the portal; the object goes with the next event.
    screenCast.release()->deleteLater();
}

void PortalScreenSampler::Session::onStreamLost()
{
    streamLost = true;
    tell(CaptureFault::StreamLost);
}

// The stream thread ends first, then any news from it still waiting.
void PortalScreenSampler::Session::dropCapture()
{
    capture.reset();
    captureNews.reset();
}

// The screen cast ended under a running capture: the next switch on starts a new one, from the
// saved token where the portal still honours it.
void PortalScreenSampler::Session::reopen()
{
    dropCapture();
    layout.setStreams({});
    stores.clear();
    screenCast.reset();
    pointerSeen = false;
    told[static_cast<std::size_t>(CaptureFault::StreamLost)] = false;
    open();
}

void PortalScreenSampler::Session::startPick()
{
    picked = FailedRead;
    if (!colourPick) {
        colourPick = std::make_unique<PortalColourPick>(QDBusConnection::sessionBus());
        QObject::connect(colourPick.get(), &PortalColourPick::picked, colourPick.get(),
                         [this](SampledColour colour) {
                             if (capturing)
                                 picked = colour;
                         });
        QObject::connect(colourPick.get(), &PortalColourPick::failed, colourPick.get(),
                         [this](PortalFailure why) {
                             tell(why == PortalFailure::Refused  ? CaptureFault::PickCancelled
                                  : why == PortalFailure::Failed ? CaptureFault::PortalFailed
                                                                 : CaptureFault::NoPortal);
                         });
    }
    colourPick->pick();
}

std::unique_ptr<PortalScreenSampler> PortalScreenSampler::create()
{
    // Made even without a session bus: switching capture on then tells the user the portal does
    // not answer, as it would with no portal on the bus.
    return std::unique_ptr<PortalScreenSampler>(new PortalScreenSampler());
}

PortalScreenSampler::PortalScreenSampler()
    : m_session(std::make_unique<Session>(*this))
{}

PortalScreenSampler::~PortalScreenSampler() = default;

void PortalScreenSampler::setCapturing(bool on)
{
    Session& s = *m_session;
    s.capturing = on;
    switch (s.mode) {
    case Session::Mode::Closed:
        if (on)
            s.open();
        break;
    case Session::Mode::Streaming:
        if (s.streamLost && on)
            s.reopen();
        else
            s.capture->setActive(on);
        break;
    case Session::Mode::Picking:
        if (on)
            s.startPick();
        else
            s.picked = FailedRead;
        break;
    case Session::Mode::Opening:
    case Session::Mode::Unavailable:
        break;
    }
}

bool PortalScreenSampler::readPointer(ScreenPoint& point)
{
    if (m_session->mode != Session::Mode::Streaming || m_session->streamLost ||
        !m_session->layout.readPointer(point))
        return false;
    m_session->pointerSeen = true;
    return true;
}

SampledColour PortalScreenSampler::readPixel(ScreenPoint point)
{
    switch (m_session->mode) {
    case Session::Mode::Streaming:
        // Until a stream has seen the pointer, no pixel is the one under it.
        if (m_session->streamLost || !m_session->pointerSeen)
            return FailedRead;
        return m_session->layout.readPixel(point);
    case Session::Mode::Picking:
        return m_session->picked;
    default:
        return FailedRead;
    }
}

std::unique_ptr<ScreenSampler> makePortalSampler()
{
    return PortalScreenSampler::create();
}

} // namespace tinctor
