/*
 * Picks a screen back end from the toolkit's platform name and the session's variables, then
 * builds it. When a native back end cannot start, an always-failing sampler takes its place, with
 * a line on standard error, so capture shows failed reads. chooseSamplerBackend depends only on
 * its argument and checks in order: Windows, Wayland, X11, headless platforms, then the toolkit's
 * own grab. currentSession gathers its inputs from the running toolkit and the environment.
 */
#include "samplerfactory.h"

#include "capture/qt/qtscreensampler.h"
#include "platformsamplers.h"
#include "unavailablesampler.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace tinctor {

namespace {

bool isWaylandSession(const SessionInfo& session)
{
    // Either sign is enough: a Wayland session type, or a non-empty Wayland display.
    return session.sessionType == "wayland" || session.hasWaylandDisplay;
}

std::unique_ptr<ScreenSampler> unavailable(const char* why)
{
    std::fprintf(stderr, "tinctor: %s; capture will show failed reads\n", why);
    return std::make_unique<UnavailableSampler>();
}

} // namespace

SamplerBackend chooseSamplerBackend(const SessionInfo& session)
{
    // Windows is checked first, so no Wayland variable can override it.
    if (session.platformName == "windows")
        return SamplerBackend::Windows;
    // On Wayland no client may read other windows' pixels or the pointer, not even through
    // XWayland, which answers with black or stale positions: only the portal's screen cast can.
    if (isWaylandSession(session) || session.platformName.starts_with("wayland"))
        return SamplerBackend::Wayland;
    // Reached only outside Wayland: "xcb" inside a Wayland session has already given the portal
    // back end.
    if (session.platformName == "xcb")
        return SamplerBackend::X11;
    // Headless platforms have no screen to read, so every read fails.
    if (session.platformName == "offscreen" || session.platformName == "minimal")
        return SamplerBackend::Unavailable;
    return SamplerBackend::Toolkit;
}

std::unique_ptr<ScreenSampler> createScreenSampler(SamplerBackend backend, OpenX11Display display)
{
    switch (backend) {
    case SamplerBackend::X11:
        // The display moves in here; should the X11 back end still fail, the connection goes with
        // it.
        if (auto sampler = makeX11Sampler(std::move(display)))
            return sampler;
        return unavailable("cannot open the X display for screen reads");
    case SamplerBackend::Windows:
        if (auto sampler = makeWindowsSampler())
            return sampler;
        return unavailable("cannot get the screen's device context");
    case SamplerBackend::Toolkit:
        return std::make_unique<QtScreenSampler>();
    case SamplerBackend::Wayland:
        if (auto sampler = makePortalSampler())
            return sampler;
        return unavailable("this build has no screen-cast portal back end for Wayland");
    case SamplerBackend::Unavailable:
        // The chosen unavailable back end prints nothing; only a failed native one explains
        // itself.
        break;
    }
    return std::make_unique<UnavailableSampler>();
}

SessionInfo currentSession()
{
    const char* sessionType = std::getenv("XDG_SESSION_TYPE");
    const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    return {QGuiApplication::platformName().toStdString(),
            sessionType != nullptr ? sessionType : "",
            waylandDisplay != nullptr && *waylandDisplay != '\0'};
}

} // namespace tinctor
