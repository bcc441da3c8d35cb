#pragma once

#include "capture/screensampler.h"
#include "capture/wayland/pipewire/uniquefd.h"
#include "capture/wayland/portal/portalrequest.h"
#include "capture/wayland/portal/portaltokenstore.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tinctor {

// One stream of a started screen-cast session: the PipeWire node to connect to and where the
// portal places it on the screen, in the desktop's layout units. KDE's remote-desktop portal
// gives no position; a size of 0 is one the portal did not give.
struct PortalStream {
    std::uint32_t node = 0;
    std::optional<ScreenPoint> position;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The screen-cast session of xdg-desktop-portal: asks for every monitor with the pointer as
// metadata, restoring the last run's choice through the saved token so the user is asked only
// once, and opens the PipeWire connection its streams play on. Each call answers through the
// event loop; the outcome is one of the three signals.
class PortalScreenCast final : public QObject {
    Q_OBJECT

public:
    PortalScreenCast(const QDBusConnection& bus, PortalTokenStore tokens,
                     QObject* parent = nullptr);
    ~PortalScreenCast() override;

    // Starts the session. Call once; the session then lasts as long as this object.
    void open();

    // The PipeWire connection the streams play on, once started: the first call takes it, any
    // later one gets none. Closed with this object when nobody takes it.
    UniqueFd takeRemote() { return std::move(m_remote); }

signals:
    // The streams are ready to play through takeRemote().
    void started(const std::vector<tinctor::PortalStream>& streams);
    // The portal cannot tell where the pointer is: it offers no cursor metadata.
    void noPointer();
    void failed(tinctor::PortalFailure why);

private:
    void checkCursorModes();
    void createSession();
    void selectSources(bool withToken);
    void start();
    void openPipeWire(const std::vector<PortalStream>& streams);

    PortalCaller m_caller;
    PortalTokenStore m_tokens;
    QString m_session;
    UniqueFd m_remote;
};

// Parses the streams of a Start answer; entries it cannot read are left out.
std::vector<PortalStream> portalStreams(const QVariant& streams);

} // namespace tinctor
